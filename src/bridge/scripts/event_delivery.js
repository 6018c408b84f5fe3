// Delivers one event to listeners of the page: calls the page's dispatch function (the global
// named DISPATCH, when the event helper made it) with the event and the ids of the listeners it
// reaches. The native side fills in DISPATCH and EVENT as quoted names, PAYLOAD as JSON text and
// IDS as the ids separated by commas. Only the line after these comments reaches the page, as
// written there.
(function () { const fn = window[DISPATCH]; fn && fn({event: EVENT, payload: PAYLOAD}, [IDS]) })()
