// A small client of the W3C WebDriver protocol (the classic HTTP one), over
// Node's fetch: enough to drive WebKit's WebKitWebDriver for the page's tests
// and benchmark. It knows nothing of any particular browser.
//
//   const session = await WebDriverSession.start('http://127.0.0.1:4444', capabilities);
//   await session.navigate(url);
//   const chooser = await session.find('#snapshots');
//   await session.sendKeys(chooser, paths.join('\n'));   // a file chooser takes paths
//   const value = await session.execute('return document.title');
//   const later = await session.executeAsync('const done = arguments[0]; setTimeout(() => done(1), 10)');
//   await session.end();
//
// Every command resolves to the protocol's `value`; an error answer rejects
// with an Error holding the protocol's error code and message.

export class WebDriverError extends Error {
  constructor(command, error, message) {
    super(`WebDriver ${command}: ${error}: ${message}`);
    this.code = error;
  }
}

// One request to a WebDriver server: the `value` of its answer.
export async function webdriverRequest(base, method, path, body) {
  const response = await fetch(base + path, {
    method,
    headers: body === undefined ? {} : { 'Content-Type': 'application/json; charset=utf-8' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await response.text();
  let answer;
  try {
    answer = JSON.parse(text);
  } catch {
    throw new WebDriverError(`${method} ${path}`, `HTTP ${response.status}`, text.slice(0, 200));
  }
  const value = answer.value;
  if (!response.ok || (value && typeof value === 'object' && 'error' in value && value.error)) {
    throw new WebDriverError(`${method} ${path}`, value?.error ?? `HTTP ${response.status}`, value?.message ?? text);
  }
  return value;
}

// The key under which the protocol names a web element.
const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';

export class WebDriverSession {
  constructor(base, id, capabilities) {
    this.base = base;
    this.id = id;
    this.capabilities = capabilities;
  }

  // Starts a session on the server at `base` with `capabilities` as its
  // alwaysMatch.
  static async start(base, capabilities) {
    const value = await webdriverRequest(base, 'POST', '/session', { capabilities: { alwaysMatch: capabilities } });
    return new WebDriverSession(base, value.sessionId, value.capabilities);
  }

  command(method, path, body) {
    return webdriverRequest(this.base, method, `/session/${this.id}${path}`, body);
  }

  navigate(url) {
    return this.command('POST', '/url', { url });
  }

  setTimeouts(timeouts) {
    return this.command('POST', '/timeouts', timeouts);
  }

  setWindowRect(rect) {
    return this.command('POST', '/window/rect', rect);
  }

  // The first element that matches a CSS selector.
  find(selector) {
    return this.command('POST', '/element', { using: 'css selector', value: selector });
  }

  sendKeys(element, text) {
    return this.command('POST', `/element/${element[ELEMENT]}/value`, { text });
  }

  click(element) {
    return this.command('POST', `/element/${element[ELEMENT]}/click`, {});
  }

  // Runs a function body in the page; its return value comes back as JSON.
  execute(script, args = []) {
    return this.command('POST', '/execute/sync', { script, args });
  }

  // Runs a function body whose last argument is a callback; the value it is
  // called with comes back.
  executeAsync(script, args = []) {
    return this.command('POST', '/execute/async', { script, args });
  }

  screenshot() {
    return this.command('GET', '/screenshot').then((base64) => Buffer.from(base64, 'base64'));
  }

  end() {
    return this.command('DELETE', '');
  }
}
