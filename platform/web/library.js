// The canvas's pixel ratio comes from the page (page.js), which caps devicePixelRatio to the
// game's pixel budget; SDL sizes the canvas and its drawable with it.
mergeInto(LibraryManager.library, {
  // SDL's web audio calls these two without naming them as its needs; SDL always asks for the
  // pixel ratio, so they come in with it.
  emscripten_get_device_pixel_ratio__deps: ['$autoResumeAudioContext', '$dynCall'],
  emscripten_get_device_pixel_ratio: function () {
    return Module.gorrak ? Module.gorrak.pixelRatio() : ((typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0);
  },
});
