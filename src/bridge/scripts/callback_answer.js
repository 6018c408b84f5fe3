// An answer on the message channel: runs the page's callback ID (a number) with VALUE (JSON
// text, a JSON.parse literal or an array of byte numbers). INTERNALS is the name of the bridge's
// global. The answer encoder writes ID and VALUE in place between the texts around them. Only
// the line after these comments reaches the page, as written there.
window.INTERNALS.runCallback(ID, VALUE)
