// Hands the document showing its ticket: calls the global named TICKET_FUNCTION, when the
// channel's script made it, with TICKET and ORIGIN (JSON strings), the security origin of the
// document the ticket was made for. Only the line after these comments reaches the page.
typeof window.TICKET_FUNCTION === "function" && window.TICKET_FUNCTION(TICKET, ORIGIN);
