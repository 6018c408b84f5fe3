// The page half of the message channel's tickets. Replaces postMessage of the channel's
// handler object in the top frame: each message goes out with this document's ticket, a text
// as the ticket followed by the text (the engine carries a string far faster than an object),
// any other value as { ticket, message }. A document without one (it has just committed, or it
// came back from the back-forward cache) keeps its messages, asks for its ticket once, and sends
// them in order when the ticket arrives.
//
// The native side fills in three slots, the upper-case names below: the handler's name (a JSON
// string), the name of the global that takes a ticket, and the request key (a JSON string that
// only this script knows: a request without it, from a frame say, is not answered). The key is
// held in a variable, so that no function the page can reach shows it in its source text.
//
// Everything the hand-over relies on is read here, before any script of the page runs: the
// document's origin, which a ticket's hand-over must name, and the built-ins it calls. A page
// that replaces them later changes nothing here.
(() => {
  const ownOrigin = window.origin;
  const requestKey = REQUEST_KEY;
  const defineProperty = Object.defineProperty;
  const logError = console.error.bind(console);
  const handlers = window.webkit && window.webkit.messageHandlers;
  const handler = handlers ? handlers[HANDLER] : undefined;
  const post = handler ? handler.postMessage.bind(handler) : null;
  let ticket = null;
  let asked = false;
  // Went into the back-forward cache and has had no ticket since.
  let hidden = false;
  let waiting = [];

  const send = (message) =>
    post(typeof message === 'string' ? ticket + message : { ticket, message });

  // Takes `given` only when the hand-over names this document's origin: a ticket made for
  // another document, that reaches this one because the window moved on meanwhile, is refused.
  defineProperty(window, 'TICKET_FUNCTION', {
    value(given, origin) {
      if (post === null || typeof given !== 'string' || origin !== ownOrigin) {
        return;
      }
      ticket = given;
      asked = false;
      hidden = false;
      const held = waiting;
      waiting = [];
      for (let i = 0; i < held.length; i += 1) {
        // What cannot be posted fails here, not in the call that handed it over; the messages
        // after it still go.
        try {
          send(held[i]);
        } catch (error) {
          logError(error);
        }
      }
    },
  });
  if (post === null) {
    return;
  }
  defineProperty(handler, 'postMessage', {
    value(message) {
      if (ticket !== null) {
        send(message);
        return;
      }
      waiting[waiting.length] = message;
      if (!asked) {
        asked = true;
        post({ wantsTicket: requestKey });
      }
    },
  });
  const listen = window.addEventListener.bind(window);
  // A message posted in `pagehide` as the document goes into the back-forward cache still goes
  // out with its ticket. Back from the cache it waits for a new one, unless one came first.
  listen('pagehide', (event) => {
    if (event.persisted) {
      hidden = true;
    }
  }, true);
  listen('pageshow', (event) => {
    if (event.persisted && hidden) {
      ticket = null;
      asked = false;
      hidden = false;
    }
  }, true);
})();
