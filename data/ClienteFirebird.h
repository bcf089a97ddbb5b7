#pragma once
// Firebird's client library. The Linux build links libfbclient and calls it directly. The Windows
// build links no client: it loads fbclient.dll when the program first connects, and the isc_*
// and fb_* functions the data layer calls are defined there to call the loaded library's own, so
// the calls read the same on both systems. A PC without the library still runs the program: the
// connect fails with a message that says what to install.

#include <filesystem>
#include <string>

namespace data {

// Makes the client library callable; throws EBancoDados, saying what to install, when it cannot
// be (on Windows, no usable fbclient.dll). Cheap once it succeeded. `pedida` is the connection
// file's VendorLib (or LibraryName): on Windows a DLL named there is tried first, a full path as
// it is and a bare name in the program's folder, then the system's. The Linux build links its
// client and reads no name.
void ExigirClienteFirebird(const std::string& pedida = {});

// The file of the client library in use; empty when none is loaded or the system does not say.
std::filesystem::path ArquivoDoClienteFirebird();

}  // namespace data
