// The zoom at which a picture of width × height pixels fits a room of roomX ×
// roomY: the largest integer zoom that fits, so that every screen pixel
// becomes a whole square of pixels; a picture larger than the room is scaled
// down by the exact fraction instead (smoothly, since dropping pixel columns
// would show fine patterns wrongly). Pure.
export function zoomToFit(width, height, roomX, roomY) {
  const zoom = Math.min(roomX / width, roomY / height);
  return zoom >= 1 ? Math.floor(zoom) : zoom;
}

// Shows `img` (its picture width × height) at `zoom`: its size in whole
// pixels, smooth when scaled down, pixelated otherwise (the page's style).
export function applyZoom(img, width, height, zoom) {
  img.width = Math.max(1, Math.floor(width * zoom));
  img.height = Math.max(1, Math.floor(height * zoom));
  img.classList.toggle('smooth', zoom < 1);
}
