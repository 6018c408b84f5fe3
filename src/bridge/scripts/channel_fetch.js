// Fetches one message of a channel that was too large to go in a script, and hands it to the
// channel's callback with its index: asks the fetch command (FETCH_COMMAND, a quoted name) for
// the data under DATA_ID (a quoted number) in the channel-id header (CHANNEL_ID_HEADER, a
// quoted name), then runs callback CALLBACK_ID with { message, index: INDEX }. INTERNALS is the
// name of the bridge's global. Only the line after these comments reaches the page, as written
// there.
window.INTERNALS.invoke(FETCH_COMMAND, null, { headers: { CHANNEL_ID_HEADER: DATA_ID } }).then((response) => window.INTERNALS.runCallback(CALLBACK_ID, { message: response, index: INDEX })).catch(console.error)
