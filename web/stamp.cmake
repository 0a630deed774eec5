# FILES is a comma-separated list. Writes SITE/files.json (every file of the site with its size; the ones the loader fetches with
# its progress bar; the main script) and SITE/sw.js from SW_IN, whose cache is named after a hash
# of all of them. Run by web/CMakeLists.txt after each link.
string(REPLACE "," ";" FILES "${FILES}")
set(entries)
set(hashes)
foreach(f IN LISTS FILES)
  file(SIZE "${SITE}/${f}" size)
  file(SHA256 "${SITE}/${f}" hash)
  list(APPEND entries "    {\"url\": \"${f}\", \"bytes\": ${size}}")
  string(APPEND hashes "${f}:${hash}\n")
endforeach()
string(SHA256 VERSION "${hashes}")
string(SUBSTRING "${VERSION}" 0 16 VERSION)
list(JOIN entries ",\n" entries)
file(WRITE "${SITE}/files.json" "{\n  \"version\": \"${VERSION}\",\n  \"main\": \"${MAIN}.js\",\n  \"load\": [\"${MAIN}.js\", \"${MAIN}.wasm\", \"${MAIN}.data\"],\n  \"files\": [\n${entries}\n  ]\n}\n")
configure_file("${SW_IN}" "${SITE}/sw.js" @ONLY)
