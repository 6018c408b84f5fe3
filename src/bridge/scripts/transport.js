// Defines __HALYX_INTERNALS__.postMessage: sends one command message to the native side, over
// the "ipc" URL scheme while it works, and over the "ipc" message handler once it has failed.
(function () {
  const invokeKey = __QUARNEL_SLOT_invoke_key__;
  const osName = __QUARNEL_SLOT_os_name__;
  const fetchChannelCommand = __QUARNEL_SLOT_fetch_channel_command__;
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

  // Shared by both carriers: byte-like values travel as they are, everything else as JSON.
  function encodePayload(value) {
    if (value instanceof ArrayBuffer || ArrayBuffer.isView(value) || Array.isArray(value)) {
      return { contentType: 'application/octet-stream', data: value };
    }
    return { contentType: 'application/json', data: JSON.stringify(value, replacer) };
  }

  // A request body cannot be a plain array (fetch would send its text "1,2,3"), so an array
  // of byte numbers is sent as those bytes.
  function requestBody(data) {
    return Array.isArray(data) ? Uint8Array.from(data) : data;
  }

  function readBody(response) {
    const contentType = (response.headers.get('content-type') || '').split(',')[0];
    switch (contentType) {
      case 'application/json':
        return response.json();
      case 'text/plain':
        return response.text();
      default:
        return response.arrayBuffer();
    }
  }

  function sendOverScheme(message) {
    const { cmd, callback, error, payload, options } = message;
    const { contentType, data } = encodePayload(payload);
    const headers = new Headers((options && options.headers) || {});
    headers.set('Content-Type', contentType);
    headers.set('Halyx-Callback', String(callback));
    headers.set('Halyx-Error', String(error));
    headers.set('Halyx-Invoke-Key', invokeKey);
    const internals = window.__HALYX_INTERNALS__;
    window
      .fetch(internals.convertFileSrc(cmd, 'ipc'), {
        method: 'POST',
        body: requestBody(data),
        headers,
      })
      .then((response) => {
        const id = response.headers.get('Halyx-Response') === 'ok' ? callback : error;
        return readBody(response).then((value) => ({ id, value }));
      })
      // The callback runs outside the failure branch: a throwing page callback must not make
      // the call go out a second time.
      .then(
        ({ id, value }) => {
          internals.runCallback(id, value);
        },
        (failure) => {
          console.warn(
            'IPC custom protocol failed, Halyx will now use the postMessage interface instead',
            failure,
          );
          customProtocolFailed = true;
          sendMessage(message);
        },
      );
  }

  function sendOverMessageChannel(message) {
    const { cmd, callback, error, payload, options } = message;
    const envelope = {
      cmd,
      callback,
      error,
      options: { ...options, customProtocolIpcBlocked: customProtocolFailed },
      payload,
      __HALYX_INVOKE_KEY__: invokeKey,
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
