// Runs SCRIPT only in a document whose security origin, recorded at document start under the
// global named DOCUMENT_ORIGIN, is ORIGIN (a JSON string). Only the lines after these comments
// reach the page.
if (window.DOCUMENT_ORIGIN === ORIGIN) {
SCRIPT
}
