// The numbers the page writes for people: counts with a comma between
// thousands (3,000), whatever the browser's language, as the rest of the
// page is in English, and seconds to the hundredth.
const countFormat = new Intl.NumberFormat('en-US');

export function formatCount(count) {
  return countFormat.format(count);
}

export function formatSeconds(seconds) {
  return seconds.toFixed(2) + ' s';
}
