// Wraps a module script (MODULE, which ends with a line break) in a function called at once, so
// that the names it declares stay its own. Only the lines after these comments reach the page,
// followed by a line break.
(function () {
MODULE})();
