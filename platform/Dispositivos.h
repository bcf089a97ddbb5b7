#pragma once
// What the clerk is told about a printer port the system would not open, where the advice
// depends on the system: who may use a device, and where printers are installed.

#include <string>

namespace platform {

// The folder of the file port `caminho` when that folder does not exist, so the clerk is told to
// fix the path rather than to switch a printer on; empty when it exists or `caminho` names a
// device.
std::string PastaAusente(const std::string& caminho);

// What to do to be allowed to use the device `caminho` ("o usuário ana precisa pertencer ao
// grupo lp ..."); empty when `caminho` is not a device (a file the user may not write).
std::string OQueFazerSemPermissao(const std::string& caminho);

// Where this system's printers are installed, as the clerk knows it: "CUPS", "Windows".
const char* SistemaDeImpressao();

}  // namespace platform
