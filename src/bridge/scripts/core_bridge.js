// The members of __HALYX_INTERNALS__ that the page calls: the pattern, ipc, convertFileSrc, the
// callback registry, invoke, and the global event dispatch function that the native side runs.
(function () {
  if (__QUARNEL_SLOT_freeze_prototype__) {
    Object.freeze(Object.prototype);
  }

  const internals = window.__HALYX_INTERNALS__;
  const listenersFunctionName = __QUARNEL_SLOT_listeners_function_name__;
  const listenersObjectName = __QUARNEL_SLOT_listeners_object_name__;

  function define(target, name, value) {
    Object.defineProperty(target, name, { value });
  }

  function deepFreeze(object) {
    for (const name of Object.getOwnPropertyNames(object)) {
      const value = object[name];
      if (typeof value === 'object' && value !== null) {
        deepFreeze(value);
      }
    }
    return Object.freeze(object);
  }

  define(internals, '__HALYX_PATTERN__', deepFreeze(__QUARNEL_SLOT_pattern__));

  // The page runs with the "brownfield" pattern: messages go straight to the transport.
  define(
    internals,
    'ipc',
    Object.freeze(function ipc(message) {
      return internals.postMessage(message);
    }),
  );

  define(internals, 'convertFileSrc', function convertFileSrc(filePath, protocol = 'asset') {
    return `${protocol}://localhost/${encodeURIComponent(filePath)}`;
  });

  const callbacks = new Map();

  function unregisterCallback(id) {
    callbacks.delete(id);
  }

  const randomId = new Uint32Array(1);

  function transformCallback(callback, once = false) {
    const id = window.crypto.getRandomValues(randomId)[0];
    callbacks.set(id, (data) => {
      if (once) {
        unregisterCallback(id);
      }
      return callback && callback(data);
    });
    return id;
  }

  function runCallback(id, data) {
    const callback = callbacks.get(id);
    if (callback) {
      return callback(data);
    }
    console.warn(
      `[HALYX] Couldn't find callback id ${id}. This can happen when the page was reloaded ` +
        'while the native side was still running an asynchronous operation.',
    );
  }

  define(internals, 'transformCallback', transformCallback);
  define(internals, 'unregisterCallback', unregisterCallback);
  define(internals, 'runCallback', runCallback);
  define(internals, 'callbacks', callbacks);

  // Calls that arrive before ipc exists wait here and go out, in order, once it does.
  const deferred = [];
  let pollTimer = null;

  function currentIpc() {
    return window.__HALYX_INTERNALS__.ipc;
  }

  function flushDeferred() {
    const ipc = currentIpc();
    if (!ipc) {
      return;
    }
    window.clearInterval(pollTimer);
    pollTimer = null;
    for (const message of deferred.splice(0)) {
      ipc(message);
    }
  }

  function send(message) {
    const ipc = currentIpc();
    if (ipc) {
      ipc(message);
      return;
    }
    deferred.push(message);
    if (pollTimer === null) {
      pollTimer = window.setInterval(flushDeferred, 50);
    }
  }

  define(internals, 'invoke', function invoke(cmd, payload = {}, options) {
    return new Promise((resolve, reject) => {
      const callback = transformCallback((result) => {
        resolve(result);
        unregisterCallback(error);
      }, true);
      const error = transformCallback((failure) => {
        reject(failure);
        unregisterCallback(callback);
      }, true);
      send({ cmd, callback, error, payload, options });
    });
  });

  // Runs the page listeners named by ids for one event; ids without an entry are skipped.
  define(window, listenersFunctionName, function dispatchEvent(eventData, ids) {
    const registry = window[listenersObjectName];
    const listeners = registry && registry[eventData.event];
    if (!listeners) {
      return;
    }
    for (const id of ids) {
      const listener = listeners[id];
      if (listener) {
        eventData.id = id;
        runCallback(listener.handlerId, eventData);
      }
    }
  });
})();
