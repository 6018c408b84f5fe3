// A message for the page's console, where a call on the message channel could not be read:
// MESSAGE is the text as a JSON string. Only the line after these comments reaches the page.
console.error(MESSAGE)
