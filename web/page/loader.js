// Loads the program with a progress bar: files.json (written by the build) names the main script
// and the files it needs with their sizes, so the bar is exact even when the server compresses.
'use strict';
(() => {
  const fill = document.getElementById('fill');
  const bar = document.getElementById('bar');
  const status = document.getElementById('status');
  const loading = document.getElementById('loading');
  const notice = document.getElementById('notice');
  let firstFrame;
  // The page's test hooks; the program adds state(), flush() and the rest when it runs.
  window.tintwhirl = Object.assign(window.tintwhirl || {}, {
    ready: new Promise(resolve => { firstFrame = resolve; }),
  });
  // One message at the bottom of the screen (storage refused, a load that failed).
  window.tintwhirlNotice = text => {
    notice.textContent = text;
    notice.hidden = false;
  };

  const megabytes = n => (n / 1e6).toFixed(1);
  function showProgress(done, total) {
    const percent = total > 0 ? Math.min(100, Math.round((100 * done) / total)) : 0;
    fill.style.width = percent + '%';
    bar.setAttribute('aria-valuenow', String(percent));
    status.textContent = `Loading… ${megabytes(done)} / ${megabytes(total)} MB`;
  }

  async function download(file, onBytes) {
    const response = await fetch(file.url);
    if (!response.ok) throw new Error(`${file.url}: ${response.status}`);
    if (!response.body) {
      const buffer = await response.arrayBuffer();
      onBytes(buffer.byteLength);
      return buffer;
    }
    const reader = response.body.getReader();
    const parts = [];
    let length = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      length += value.byteLength;
      onBytes(value.byteLength);
    }
    const whole = new Uint8Array(length);
    let at = 0;
    for (const part of parts) {
      whole.set(part, at);
      at += part.byteLength;
    }
    return whole.buffer;
  }

  async function start() {
    const list = await (await fetch('files.json', { cache: 'no-cache' })).json();
    const wanted = list.files.filter(f => list.load.includes(f.url));
    const total = wanted.reduce((sum, f) => sum + f.bytes, 0);
    let done = 0;
    showProgress(0, total);
    const buffers = await Promise.all(wanted.map(f => download(f, n => showProgress((done += n), total))));
    const byUrl = Object.fromEntries(wanted.map((f, i) => [f.url, buffers[i]]));
    status.textContent = 'Starting…';
    const complaints = [];
    const base = list.main.replace(/\.js$/, '');
    window.Module = {
      // The page's URL parameters are the program's options: ?scene=levels is --scene levels.
      arguments: [...new URLSearchParams(location.search)].flatMap(([name, value]) => ['--' + name, value]),
      canvas: document.getElementById('canvas'),
      wasmBinary: byUrl[base + '.wasm'],
      getPreloadedPackage: name => byUrl[name.split('/').pop()],
      onFirstFrame: () => {
        // The loading screen fades out, then leaves the page to the canvas alone.
        const gone = () => { loading.hidden = true; };
        loading.addEventListener('transitionend', gone, { once: true });
        setTimeout(gone, 600);
        loading.classList.add('done');
        firstFrame();
      },
      onAbort: what => {
        status.textContent = `Stopped: ${what}`;
        window.tintwhirlNotice(`Tintwhirl stopped: ${what}`);
      },
      print: text => console.log(text),
      // Before the first frame the program's complaints (a bad URL option) show on the screen.
      printErr: text => {
        console.warn(text);
        if (loading.classList.contains('done')) return;
        complaints.push(text);
        status.textContent = complaints.slice(-3).join('\n');
      },
    };
    const script = document.createElement('script');
    script.src = URL.createObjectURL(new Blob([byUrl[list.main]], { type: 'text/javascript' }));
    document.body.appendChild(script);
  }

  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' }).catch(error => {
      console.warn('service worker: ' + error);
    });
  }
  start().catch(error => {
    status.textContent = `Could not load: ${error.message}`;
  });
})();
