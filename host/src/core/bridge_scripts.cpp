/*
 * Supplies, as string views, the JavaScript injected into the web view. The page script installs
 * the host API, a Notification replacement and a link-click handler. The relay script forwards
 * requests to the webkit message handler named cloverhub, and event_dispatch_body is a statement
 * that raises a host event. A call goes from invoke to a request event carrying "id|json", then
 * through the relay's postMessage, and comes back as a response event whose id settles the pending
 * promise. The event names are written out separately in both scripts and must match exactly.
 */
#include "core/bridge_scripts.hpp"

namespace cloverhub {

// The page-world API (window.__CLOVERHUB_HOST__):
//   invoke(command: string, args?: object): Promise<unknown>  resolves with the host's result
//     or rejects with an Error whose message is the host's error text;
//   listen(event: string, handler: (payload: unknown) => void): () => void  returns the
//     unsubscribe function;
//   platform: "linux".
// The page world and the isolated world share the DOM but no script objects, so requests and
// answers travel as JSON text in CustomEvents on the document. A page in a frame of another
// origin has neither script, so it cannot reach the handler at all. The two scripts start in no
// fixed order, so requests wait until the relay has said it is listening.
std::string_view page_bridge_script() {
    // Each invoke stores its resolve, reject and timer under a rising id, and an answer with an
    // unknown id is ignored, such as one arriving after the 30000 ms timeout has already rejected
    // the call. Requests wait in the queue until the first READY, and later READY events change
    // nothing. Handlers run from a copy of their set, so one that unsubscribes mid-dispatch leaves
    // the loop intact, and one that throws is logged while the rest still run. A notification
    // fires 'show' or 'error' both as an event and through its on* property. Permission starts as
    // 'default' until the host answers.
    return R"JS((() => {
  'use strict';
  if (window.top !== window || Object.prototype.hasOwnProperty.call(window, '__CLOVERHUB_HOST__')) return;
  const REQUEST = 'cloverhub-host-request';
  const RESPONSE = 'cloverhub-host-response';
  const EVENT = 'cloverhub-host-event';
  const HELLO = 'cloverhub-host-hello';
  const READY = 'cloverhub-host-ready';
  // Only a host that stopped answering altogether can reach this; every invocation still settles.
  const ANSWER_TIMEOUT_MS = 30000;
  // An update's download may rightly take longer; the host answers it once its own transfer,
  // which gives up after a minute without data, has ended.
  const UNTIMED_COMMANDS = new Set(['updater.downloadAndInstall']);
  const pending = new Map();
  const listeners = new Map();
  let nextId = 1;
  let relayReady = false;
  const waiting = [];

  const send = (detail) => document.dispatchEvent(new CustomEvent(REQUEST, { detail }));
  document.addEventListener(READY, () => {
    if (relayReady) return;
    relayReady = true;
    for (const detail of waiting.splice(0)) send(detail);
  });

  document.addEventListener(RESPONSE, (event) => {
    let answer;
    try { answer = JSON.parse(event.detail); } catch { return; }
    const entry = answer && pending.get(answer.id);
    if (!entry) return;
    pending.delete(answer.id);
    clearTimeout(entry.timer);
    if (answer.ok) entry.resolve(answer.value);
    else entry.reject(new Error(String(answer.error)));
  });

  document.addEventListener(EVENT, (event) => {
    let message;
    try { message = JSON.parse(event.detail); } catch { return; }
    const handlers = listeners.get(message && message.event);
    if (!handlers) return;
    for (const handler of [...handlers]) {
      try { handler(message.payload); } catch (error) { console.error('[DesktopHost] event listener failed:', error); }
    }
  });

  function invoke(command, args) {
    return new Promise((resolve, reject) => {
      let body;
      try {
        body = JSON.stringify(args === undefined ? { command } : { command, args });
      } catch (error) {
        reject(error);
        return;
      }
      const id = nextId++;
      const timer = UNTIMED_COMMANDS.has(command) ? undefined : setTimeout(() => {
        pending.delete(id);
        reject(new Error('the desktop host did not answer ' + command));
      }, ANSWER_TIMEOUT_MS);
      pending.set(id, { resolve, reject, timer });
      if (relayReady) send(id + '|' + body);
      else waiting.push(id + '|' + body);
    });
  }

  function listen(event, handler) {
    if (typeof handler !== 'function') throw new TypeError('listen needs a handler function');
    let handlers = listeners.get(event);
    if (!handlers) listeners.set(event, (handlers = new Set()));
    const entry = (payload) => handler(payload);
    handlers.add(entry);
    return () => { handlers.delete(entry); };
  }

  // A relay that started first hears this and says it is ready.
  document.dispatchEvent(new Event(HELLO));

  Object.defineProperty(window, '__CLOVERHUB_HOST__', {
    value: Object.freeze({ invoke, listen, platform: 'linux' }),
    enumerable: false, configurable: false, writable: false,
  });

  let permission = 'default';
  class HostNotification extends EventTarget {
    constructor(title, options) {
      super();
      if (arguments.length === 0) throw new TypeError('Notification needs a title');
      this.title = String(title);
      this.body = options && options.body !== undefined ? String(options.body) : '';
      this.onclick = this.onshow = this.onerror = this.onclose = null;
      invoke('notification.show', { title: this.title, body: this.body }).then(
        () => this.#fire('show'),
        (error) => { console.error('[DesktopHost] notification failed:', error); this.#fire('error'); });
    }
    #fire(type) {
      const event = new Event(type);
      this.dispatchEvent(event);
      const handler = this['on' + type];
      if (typeof handler === 'function') handler.call(this, event);
    }
    close() {}
    static get permission() { return permission; }
    static requestPermission(callback) {
      return invoke('notification.requestPermission').then((answer) => {
        permission = answer;
        if (typeof callback === 'function') callback(answer);
        return answer;
      });
    }
  }
  Object.defineProperty(window, 'Notification', { value: HostNotification, writable: true, configurable: true });
  invoke('notification.isPermissionGranted').then(
    (granted) => { permission = granted ? 'granted' : 'denied'; },
    () => {});

  document.addEventListener('click', (event) => {
    const anchor = event.target instanceof Element ? event.target.closest('a') : null;
    if (!anchor || typeof anchor.href !== 'string' || anchor.target !== '_blank') return;
    const url = anchor.href;
    if (!/^(https?:\/\/|mailto:|tel:)/i.test(url)) return;
    event.preventDefault();
    invoke('shell.open', { url }).catch((error) => console.error('[DesktopHost] open failed:', error));
  });
})();
)JS";
}

// The relay splits a request at its first bar and drops it when the id part is empty or not a safe
// integer, because the answer could not be matched without an id. The JSON after the bar goes to
// postMessage unchanged. An undefined result becomes null so the answer keeps its value field, and
// a rejection is reduced to its message text. The relay announces READY when it starts and again
// on every HELLO, which covers either start order.
std::string_view relay_script() {
    return R"JS((() => {
  'use strict';
  if (window.top !== window) return;
  const channel = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.cloverhub;
  if (!channel) return;
  const respond = (id, answer) => document.dispatchEvent(
    new CustomEvent('cloverhub-host-response', { detail: JSON.stringify(Object.assign({ id }, answer)) }));
  document.addEventListener('cloverhub-host-request', (event) => {
    const text = event.detail;
    if (typeof text !== 'string') return;
    const bar = text.indexOf('|');
    const id = Number(text.slice(0, bar));
    if (bar < 1 || !Number.isSafeInteger(id)) return;
    channel.postMessage(text.slice(bar + 1)).then(
      (value) => respond(id, { ok: true, value: value === undefined ? null : value }),
      (error) => respond(id, { ok: false, error: String((error && error.message) || error) }));
  });
  // Whichever script starts second completes the handshake.
  const ready = () => document.dispatchEvent(new Event('cloverhub-host-ready'));
  document.addEventListener('cloverhub-host-hello', ready);
  ready();
})();
)JS";
}

// Raises the host-event CustomEvent the page script listens for. It reads a variable named text in
// the scope where it runs, and that variable must hold the JSON of an object with event and
// payload fields.
std::string_view event_dispatch_body() {
    return "document.dispatchEvent(new CustomEvent('cloverhub-host-event', { detail: text }));";
}

}  // namespace cloverhub
