// The browser's side of the web platform layer: the functions the C++ side declares extern "C",
// linked in with --js-library. What the page and its tests read lives in window.spellrail.

mergeInto(LibraryManager.library, {
  // The canvas's top-left corner in the viewport, CSS pixels.
  spellrail_canvas_origin: function (left, top) {
    const rect = document.querySelector('#canvas').getBoundingClientRect();
    HEAPF64[left >> 3] = rect.left;
    HEAPF64[top >> 3] = rect.top;
  },

  // The game's state for the page (its spellrailShow draws it, where the page has one).
  spellrail_page_state: function (state, message, exitCode) {
    const page = (globalThis.spellrail = globalThis.spellrail || {});
    page.state = UTF8ToString(state);
    page.message = UTF8ToString(message);
    page.exitCode = exitCode;
    if (globalThis.spellrailShow) globalThis.spellrailShow(page.state, page.message);
  },

  spellrail_page_frames: function (gameFrames, gameSeconds, perSecond, gamePerSecond, meanMs, worstMs) {
    const page = (globalThis.spellrail = globalThis.spellrail || {});
    page.frames = { gameFrames, gameSeconds, perSecond, gamePerSecond, meanMs, worstMs };
  },

  spellrail_open_url: function (url) {
    window.open(UTF8ToString(url), '_blank', 'noopener');
  },

  // Mounts IndexedDB storage at `folder`, loads it, then calls `loaded` (a wasm table index).
  // window.spellrail.files tells how the storage fares: loaded, writing, written (completed
  // write-backs), error.
  spellrail_files_mount: function (folder, loaded) {
    const path = UTF8ToString(folder);
    const files = { loaded: false, writing: false, written: 0, error: null, again: false, queued: false };
    (globalThis.spellrail = globalThis.spellrail || {}).files = files;
    const done = () => {
      files.loaded = true;
      wasmTable.get(loaded)();
    };
    try {
      FS.mkdirTree(path);
      FS.mount(IDBFS, {}, path);
    } catch (e) {
      files.error = 'cannot mount IndexedDB storage: ' + e;
      console.error('spellrail: ' + files.error + '; the save lasts only until the page closes');
      setTimeout(done, 0);
      return;
    }
    // A write-back asked for while one runs starts again when it ends, so the last change lands.
    Module.spellrailWriteBack = () => {
      if (files.writing) {
        files.again = true;
        return;
      }
      files.writing = true;
      FS.syncfs(false, (error) => {
        files.writing = false;
        if (error) {
          files.error = 'cannot write the save to IndexedDB: ' + error;
          console.error('spellrail: ' + files.error);
        } else {
          files.written++;
        }
        if (files.again) {
          files.again = false;
          Module.spellrailWriteBack();
        }
      });
    };
    FS.syncfs(true, (error) => {
      if (error) {
        files.error = 'cannot read the save from IndexedDB: ' + error;
        console.error('spellrail: ' + files.error + '; starting from what is in memory');
      }
      done();
    });
  },

  // Writes the mounted folder back after the current browser task, so one frame's changes make one
  // write-back.
  spellrail_files_write_back: function () {
    const files = globalThis.spellrail.files;
    if (!Module.spellrailWriteBack || files.queued) return;
    files.queued = true;
    setTimeout(() => {
      files.queued = false;
      Module.spellrailWriteBack();
    }, 0);
  },

  // A Web Audio context whose script node pulls interleaved float stereo through `pull(self,
  // buffer, frames)` (a wasm table index); its sample rate, or 0 without Web Audio. Browsers start
  // audio only after the person touches the page, so it is resumed on the first touch, click or key.
  spellrail_audio_open: function (device, self, pull, buffer, frames) {
    const Context = globalThis.AudioContext || globalThis.webkitAudioContext;
    if (!Context) return 0;
    const context = new Context();
    const node = context.createScriptProcessor(frames, 0, 2);
    const callback = wasmTable.get(pull);
    node.onaudioprocess = (event) => {
      callback(self, buffer, frames);
      const samples = HEAPF32.subarray(buffer >> 2, (buffer >> 2) + frames * 2);
      const left = event.outputBuffer.getChannelData(0);
      const right = event.outputBuffer.getChannelData(1);
      for (let i = 0; i < frames; ++i) {
        left[i] = samples[2 * i];
        right[i] = samples[2 * i + 1];
      }
    };
    node.connect(context.destination);
    const resume = () => {
      if (context.state !== 'running') context.resume();
    };
    for (const type of ['touchend', 'mouseup', 'keydown']) document.addEventListener(type, resume, true);
    (Module.spellrailAudio = Module.spellrailAudio || {})[device] = { context, node, resume };
    return context.sampleRate;
  },

  spellrail_audio_close: function (device) {
    const audio = Module.spellrailAudio[device];
    for (const type of ['touchend', 'mouseup', 'keydown']) document.removeEventListener(type, audio.resume, true);
    audio.node.disconnect();
    audio.context.close();
    delete Module.spellrailAudio[device];
  },
});
