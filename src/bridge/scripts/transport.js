// Defines __HALYX_INTERNALS__.postMessage: sends one command message to the native side, over
// the "ipc" URL scheme while it works, and over the "ipc" message handler once it has failed.
(function () {
  const invokeKey = __QUARNEL_SLOT_invoke_key__;
  const osName = __QUARNEL_SLOT_os_name__;
  const fetchChannelCommand = __QUARNEL_SLOT_fetch_channel_command__;
  const invokeScheme = __QUARNEL_SLOT_invoke_scheme__;
  const invokeKeyHeader = __QUARNEL_SLOT_invoke_key_header__;
  const callbackHeader = __QUARNEL_SLOT_callback_header__;
  const errorHeader = __QUARNEL_SLOT_error_header__;
  const responseHeader = __QUARNEL_SLOT_response_header__;
  const byteArrayType = __QUARNEL_SLOT_byte_array_content_type__;
  const invokeKeyMember = __QUARNEL_SLOT_invoke_key_member__;
  const toIpcKey = '__HALYX_TO_IPC_KEY__';

  // Set once the scheme failed in this document; it never goes back.
  let customProtocolFailed = false;

  function replacer(key, value) {
    if (value instanceof Map) {
      return Object.fromEntries(value.entries());
    }
    if (value instanceof Uint8Array) {
      return Array.from(value);
    }
    if (value instanceof ArrayBuffer) {
      return Array.from(new Uint8Array(value));
    }
    if (typeof value === 'object' && value !== null && toIpcKey in value) {
      return value[toIpcKey]();
    }
    return value;
  }

  // JSON.stringify calls a replacer function once for every value it writes, so a large array
  // sent through `replacer` costs a call per element: a million for a 1 MiB image. Long arrays
  // that the replacer would leave as they are (all elements numbers, strings, booleans, null or
  // undefined, no toJSON) and long byte buffers are therefore written apart, by the engine in
  // one go, and stand in the walk as a marker string that is swapped for their text afterwards.
  // The result is the same text as JSON.stringify(value, replacer).
  const bulkLength = 64; // below this the replacer's own walk is cheaper than a marker
  const marker = `__quarnel_bulk_${Math.random().toString(36).slice(2)}${Date.now().toString(36)}_`;
  const markerPattern = new RegExp(`"${marker}(\\d+)"`, 'g');

  // A plain Uint8Array (or one over a plain ArrayBuffer) that `replacer` would turn into an
  // array of byte numbers and that is long enough to write apart; null otherwise.
  function bulkBytes(value) {
    if (value instanceof Uint8Array && Object.getPrototypeOf(value) === Uint8Array.prototype) {
      return value.length >= bulkLength ? value : null;
    }
    if (value instanceof ArrayBuffer && Object.getPrototypeOf(value) === ArrayBuffer.prototype) {
      return value.byteLength >= bulkLength ? new Uint8Array(value) : null;
    }
    return null;
  }

  // The bytes as a plain array of numbers, which the engine writes faster than a typed array's
  // join or Array.from.
  function byteNumbers(bytes) {
    const numbers = new Array(bytes.length);
    for (let i = 0; i < bytes.length; i++) {
      numbers[i] = bytes[i];
    }
    return numbers;
  }

  // Whether JSON.stringify(value) writes the same text as the replacer's walk of it would.
  function isPlainLongArray(value) {
    if (!Array.isArray(value) || value.length < bulkLength || typeof value.toJSON === 'function') {
      return false;
    }
    for (let i = 0; i < value.length; i++) {
      const item = value[i];
      const type = typeof item;
      if (type === 'object' ? item !== null : type !== 'number' && type !== 'string' &&
          type !== 'boolean' && type !== 'undefined') {
        return false;
      }
    }
    return true;
  }

  function toJson(value) {
    const apart = [];
    const keep = (text) => `${marker}${apart.push(text) - 1}`;
    const text = JSON.stringify(value, (key, item) => {
      const bytes = bulkBytes(item);
      if (bytes) {
        return keep(JSON.stringify(byteNumbers(bytes)));
      }
      const replaced = replacer(key, item);
      return isPlainLongArray(replaced) ? keep(JSON.stringify(replaced)) : replaced;
    });
    return apart.length === 0 ? text : text.replace(markerPattern, (_, index) => apart[index]);
  }

  // Shared by both carriers: byte-like values travel as they are, everything else as JSON.
  function encodePayload(value) {
    if (value instanceof ArrayBuffer || ArrayBuffer.isView(value) || Array.isArray(value)) {
      return { contentType: 'application/octet-stream', data: value };
    }
    return { contentType: 'application/json', data: toJson(value) };
  }

  // A request body cannot be a plain array (fetch would send its text "1,2,3"), so an array
  // of byte numbers is sent as those bytes.
  function requestBody(data) {
    return Array.isArray(data) ? Uint8Array.from(data) : data;
  }

  function readBody(response) {
    // A header sent twice arrives joined with ", "; its first value counts.
    const header = response.headers.get('content-type') || '';
    const comma = header.indexOf(',');
    switch (comma < 0 ? header : header.slice(0, comma)) {
      case 'application/json':
        return response.json();
      case 'text/plain':
        return response.text();
      case byteArrayType:
        // An array of byte numbers sent as its bytes: the page gets the plain array.
        return response.arrayBuffer().then((buffer) => byteNumbers(new Uint8Array(buffer)));
      default:
        return response.arrayBuffer();
    }
  }

  // The bridge's own headers override the page's. A plain record when the page gave none: the
  // engine reads it without the iteration a Headers object costs.
  function requestHeaders(contentType, callback, error, options) {
    const own = {
      'Content-Type': contentType,
      [callbackHeader]: String(callback),
      [errorHeader]: String(error),
      [invokeKeyHeader]: invokeKey,
    };
    const given = options && options.headers;
    if (!given) {
      return own;
    }
    const headers = new Headers(given);
    for (const name of Object.keys(own)) {
      headers.set(name, own[name]);
    }
    return headers;
  }

  function sendOverScheme(message) {
    const { cmd, callback, error, payload, options } = message;
    const { contentType, data } = encodePayload(payload);
    const internals = window.__HALYX_INTERNALS__;
    const fallBack = (failure) => {
      console.warn(
        'IPC custom protocol failed, Halyx will now use the postMessage interface instead',
        failure,
      );
      customProtocolFailed = true;
      sendMessage(message);
    };
    // The callback runs outside the failure branches: a throwing page callback must not make
    // the call go out a second time.
    window
      .fetch(internals.convertFileSrc(cmd, invokeScheme), {
        method: 'POST',
        body: requestBody(data),
        headers: requestHeaders(contentType, callback, error, options),
      })
      .then((response) => {
        const id = response.headers.get(responseHeader) === 'ok' ? callback : error;
        return readBody(response).then((value) => {
          internals.runCallback(id, value);
        }, fallBack);
      }, fallBack);
  }

  function sendOverMessageChannel(message) {
    const { cmd, callback, error, payload, options } = message;
    const envelope = {
      cmd,
      callback,
      error,
      options: { ...options, customProtocolIpcBlocked: customProtocolFailed },
      payload,
      [invokeKeyMember]: invokeKey,
    };
    window.ipc.postMessage(encodePayload(envelope).data);
  }

  function schemeUsable(cmd) {
    return !customProtocolFailed && (osName === 'macos' || cmd === fetchChannelCommand);
  }

  function sendMessage(message) {
    if (schemeUsable(message.cmd)) {
      sendOverScheme(message);
    } else {
      sendOverMessageChannel(message);
    }
  }

  Object.defineProperty(window.__HALYX_INTERNALS__, 'postMessage', { value: sendMessage });
})();
