#pragma once
// Whether the caller promised the real-window tests a private screen: ./quarnel.sh test, the
// sanitizer script's window and memcheck runs and the package check start one and set
// QUARNEL_PRIVATE_SCREEN=1. Where it is promised, a test that finds no such screen fails, naming
// what it found (X11Probe reports it); run by hand elsewhere, the tests skip and say why.
namespace quarnel::testing {

bool private_screen_promised();

}  // namespace quarnel::testing
