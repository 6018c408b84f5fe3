// The security origin this document started with ("null" when it is opaque), read before any
// script of the page ran, as a read-only global that cannot be redefined. A script the program
// means for one document compares it first, so that it does nothing in a document of another
// origin that took that one's place meanwhile. DOCUMENT_ORIGIN stands for the global's name.
Object.defineProperty(window, 'DOCUMENT_ORIGIN', { value: window.origin });
