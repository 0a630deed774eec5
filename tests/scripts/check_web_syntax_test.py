#!/usr/bin/env python3
"""scripts/check-web-syntax on a small tree: a file that does not compile with em++ is named and
fails the check; one that reaches SDL2 through a header of the tree is left out with the reason."""
import json
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
SKIPPED = 77  # ctest's skip status, without emscripten


def run(files):
    with tempfile.TemporaryDirectory() as d:
        root = pathlib.Path(d)
        for path, text in files.items():
            (root / path).parent.mkdir(parents=True, exist_ok=True)
            (root / path).write_text(text)
        build = root / 'build'
        build.mkdir()
        # As the real build writes it: the tree's headers through an include folder of the build.
        (build / 'include').mkdir()
        (build / 'include' / 'engine').symlink_to(root / 'engine')
        commands = [{'directory': str(build), 'file': str(root / p),
                     'command': f'c++ -DTW_VERSION=\\"1\\" -I{build / "include"} -isystem /usr/include/SDL2 '
                                f'-Wall -Werror -Wno-restrict -std=c++20 -o x.o -c {root / p}'}
                    for p in files if p.endswith('.cpp')]
        (build / 'compile_commands.json').write_text(json.dumps(commands))
        p = subprocess.run([sys.executable, str(ROOT / 'scripts' / 'check-web-syntax'), '--root', d, '-j', '2'],
                           capture_output=True, text=True)
        return p.returncode, p.stdout + p.stderr


class CheckWebSyntax(unittest.TestCase):
    def test_broken_files_are_named_and_fail_while_native_only_ones_are_left_out(self):
        code, out = run({
            'engine/core/Version.hpp': '#pragma once\n#include <string>\ninline std::string v() { return TW_VERSION; }\n',
            'engine/core/Ok.cpp': '#include "engine/core/Version.hpp"\n',
            'engine/core/Broken.cpp': '#include <memory_resource>\n',
            'engine/audio/Mixer.hpp': '#pragma once\n#include <SDL2/SDL.h>\n',
            'engine/audio/Clip.cpp': '#include "engine/audio/Mixer.hpp"\n',
        })
        self.assertEqual(code, 1, out)
        self.assertIn('engine/core/Broken.cpp: does not compile with em++', out)
        self.assertIn("'memory_resource' file not found", out)
        self.assertNotIn('engine/core/Ok.cpp: does not', out)
        self.assertRegex(out, r'native-only \(1\), SDL2 .*: engine/audio/Clip.cpp\n')
        self.assertIn('1 of 2 shared sources compile', out)

    def test_a_tree_that_compiles_passes(self):
        code, out = run({'app/Main.cpp': '#include <vector>\nint main() { return std::vector<int>{}.size(); }\n'})
        self.assertEqual(code, 0, out)
        self.assertIn('check-web-syntax: 1 of 1 shared sources compile with em++', out)


if __name__ == '__main__':
    if not shutil.which('em++'):
        print('em++ is not installed (scripts/setup web): skipped')
        sys.exit(SKIPPED)
    unittest.main()
