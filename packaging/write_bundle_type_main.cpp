// quarnel_write_bundle_type EXECUTABLE CODE: marks an executable as part of a package of the
// format CODE (DEB, RPM, APP, MSI or NSS). The packaging step runs it on the staged copy.
#include <iostream>

#include "bundle_marker_file.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: " << argv[0] << " EXECUTABLE CODE\n";
    return 2;
  }
  const quarnel::Expected<void> written = quarnel::packaging::write_bundle_code(argv[1], argv[2]);
  if (!written) {
    std::cerr << argv[0] << ": " << written.error() << "\n";
    return 1;
  }
  return 0;
}
