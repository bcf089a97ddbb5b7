/*
 * TMvkDevice turns a typed port name into a kind, a destination and an opened port. SetPorta trims
 * the name, uppercases device names and calls Deduzir, which sets fTipo, fDestino, fMotivo and
 * fExtra from the name alone. Ativar rejects names of no kind, and CriarPorta builds the concrete
 * Porta from those fields. The port then gets the time limit and cancel request and is opened;
 * fAberta holds it until Desativar closes it. EnviaString activates on first use. The port name
 * cannot change while active. Names that could be either a device or a print queue are checked
 * against the installed queues.
 */
#include "MvkDevice.h"

#include <algorithm>
#include <cctype>

#include "Portas.h"

namespace etq {

namespace {

// Each byte is cast to unsigned char before toupper, which is undefined for negative char values;
// bytes outside ASCII come through as they are.
std::string Maiusculas(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

std::string Aparar(const std::string& s) {
  // Trims spaces, tabs, CR and LF at both ends; a name made only of these becomes "".
  const auto ini = s.find_first_not_of(" \t\r\n");
  if (ini == std::string::npos) return {};
  const auto fim = s.find_last_not_of(" \t\r\n");
  return s.substr(ini, fim - ini + 1);
}

// rfind with a start position of 0 can only match at the beginning, so this is a prefix test.
bool ComecaCom(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }

bool TerminaCom(const std::string& s, const std::string& p) {
  return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0;
}

// "LPT2" -> 1; "USB" -> 0. Names whose tail is not a number give -1.
int NumeroDoDispositivo(const std::string& nome, std::size_t prefixo) {
  const std::string resto = nome.substr(prefixo);
  // An empty tail is device 0. More than three characters or any non-digit gives -1, which also
  // keeps stoi inside the range of an int. "LPT0" gives -1 and "COM3" gives 2.
  if (resto.empty()) return 0;
  if (resto.size() > 3 || !std::all_of(resto.begin(), resto.end(),
                                       [](unsigned char c) { return std::isdigit(c); }))
    return -1;
  const int n = std::stoi(resto);
  return n >= 1 ? n - 1 : -1;
}

// "COM1", "LPT2", "USB", "DLL": a device by its very name. "Comercial" or "USB Balcão" is not.
bool NomeDeDispositivo(const std::string& up) {
  // The first matching prefix decides. "COMERCIAL" has the tail "ERCIAL", so it gives -1 and is
  // not a device name.
  for (const char* prefixo : {"LPT", "COM", "USB", "DLL"})
    if (ComecaCom(up, prefixo)) return NumeroDoDispositivo(up, 3) >= 0;
  return false;
}

bool ComPrefixoDeDispositivo(const std::string& up) {
  return ComecaCom(up, "LPT") || ComecaCom(up, "COM") || ComecaCom(up, "USB") || ComecaCom(up, "DLL");
}

// Compares names ignoring case and asks the print system afresh on each call; if there is no list,
// no name is a queue.
bool EhFilaInstalada(const std::string& nome) {
  const auto filas = FilasDeImpressao();
  return std::any_of(filas.begin(), filas.end(), [&](const std::string& f) {
    return Maiusculas(f) == Maiusculas(nome);
  });
}

}  // namespace

TMvkDevice::TMvkDevice() = default;

// Closes any open port when the object goes away.
TMvkDevice::~TMvkDevice() { Desativar(); }

void TMvkDevice::SetPorta(const std::string& nome) {
  // The same name returns before the active check, so setting the current name again is allowed
  // even while active.
  if (nome == fPorta) return;
  if (fAtivo) throw EMvkETQ("Não é possível mudar a Porta com o Dispositivo Ativo");
  std::string p = Aparar(nome);
  // LPT and COM names are uppercased unless they are an installed queue that is not an exact
  // device name. So "lpt1" becomes "LPT1", while an installed "Comercial" keeps its case.
  const std::string up = Maiusculas(p);
  // An installed printer keeps the name the system lists it by, whatever it starts with.
  if ((ComecaCom(up, "LPT") || ComecaCom(up, "COM")) && (NomeDeDispositivo(up) || !EhFilaInstalada(p)))
    p = up;
  fPorta = p;
  // The kind is deduced again for every new name.
  Deduzir();
}

void TMvkDevice::Deduzir() {
  const std::string up = Maiusculas(fPorta);
  // Cleared first so that no destination, reason or extra flag survives from the previous name.
  fDestino.clear();
  fMotivo.clear();
  fExtra = false;
  auto tipo = [this](TMvkDeviceType t, std::string destino) {
    fTipo = t;
    fDestino = std::move(destino);
  };

  // The checks are in priority order and the first match wins. "*" is the default queue, with an
  // empty destination.
  if (up == "*") return tipo(TMvkDeviceType::dtRawPrinter, "");
  if (up == "NULL") return tipo(TMvkDeviceType::dtNenhum, "");
  // The prefix is tested on the uppercased name, but the destination is cut from fPorta so that it
  // keeps its case.
  if (ComecaCom(up, "TCP:")) return tipo(TMvkDeviceType::dtTCP, fPorta.substr(4));
  if (ComecaCom(up, "RAW:")) return tipo(TMvkDeviceType::dtRawPrinter, fPorta.substr(4));
  if (ComecaCom(up, "BTH:")) return tipo(TMvkDeviceType::dtBlueTooth, fPorta.substr(4));
  if (ComecaCom(up, "FILE:")) return tipo(TMvkDeviceType::dtFile, fPorta.substr(5));
  if (TerminaCom(up, ".TXT")) return tipo(TMvkDeviceType::dtFile, fPorta);
  // A shop's printer named "Comercial" is that printer; only the exact device names are devices.
  if (ComPrefixoDeDispositivo(up) && !NomeDeDispositivo(up) && EhFilaInstalada(fPorta))
    return tipo(TMvkDeviceType::dtRawPrinter, fPorta);
  // A device number that does not parse leaves the destination empty. CaminhoDoDispositivo may
  // leave a reason in fMotivo when this system has no such device.
  if (ComecaCom(up, "LPT")) {
    const int n = NumeroDoDispositivo(up, 3);
    return tipo(TMvkDeviceType::dtParallel,
                n < 0 ? "" : CaminhoDoDispositivo(TMvkDeviceType::dtParallel, n, &fMotivo));
  }
  // In the source the prefix is written with escaped backslashes; its four characters are removed
  // by substr(4). So a raw path to COM3 becomes "COM3", which is device 2, and any other raw path
  // gives -1.
  if (ComecaCom(up, "COM") || ComecaCom(up, "\\\\.\\")) {
    const std::string resto = ComecaCom(up, "COM") ? up : up.substr(4);
    const int n = ComecaCom(resto, "COM") ? NumeroDoDispositivo(resto, 3) : -1;
    return tipo(TMvkDeviceType::dtSerial,
                n < 0 ? "" : CaminhoDoDispositivo(TMvkDeviceType::dtSerial, n, &fMotivo));
  }
  // This test is case-sensitive on fPorta, because device paths keep their case.
  if (ComecaCom(fPorta, "/dev/tty")) return tipo(TMvkDeviceType::dtSerial, fPorta);
  if (ComecaCom(up, "DLL")) return tipo(TMvkDeviceType::dtHook, "");
  if (ComecaCom(up, "USB") || ComecaCom(up, "\\\\?\\USB")) {
    // The raw USB path form always means device 0.
    const int n = ComecaCom(up, "USB") ? NumeroDoDispositivo(up, 3) : 0;
    return tipo(TMvkDeviceType::dtUSB,
                n < 0 ? "" : CaminhoDoDispositivo(TMvkDeviceType::dtUSB, n, &fMotivo));
  }
  // The extra factory is asked only after the built-in kinds have declined. The name itself
  // becomes the destination, and fExtra marks that CriarPorta must ask the factory again.
  if (fFabricaExtra && fFabricaExtra(fPorta)) {
    fExtra = true;
    return tipo(TMvkDeviceType::dtNenhum, fPorta);
  }
  if (!fPorta.empty() && EhFilaInstalada(fPorta))
    return tipo(TMvkDeviceType::dtRawPrinter, fPorta);
  // Any path separator makes the name a file. A name that is nothing else has no kind, and Ativar
  // refuses it unless it is "NULL".
  if (fPorta.find_first_of("\\/") != std::string::npos)
    return tipo(TMvkDeviceType::dtFile, fPorta);
  tipo(TMvkDeviceType::dtNenhum, "");
}

void TMvkDevice::DefinirFabricaExtra(FabricaPorta fabrica) {
  fFabricaExtra = std::move(fabrica);
  // Judges the current name again so that it can become an extra kind; an active port keeps the
  // kind it has.
  if (!fAtivo && !fPorta.empty()) Deduzir();
}

void TMvkDevice::DetectarTipoEProtocoloDispositivoUSB(TMvkHardwareType& /*TipoHardware*/,
                                                      int& ProtocoloMvk) {
  // Ports on this system do not announce what is attached: the presets stand.
  ProtocoloMvk = 0;
}

std::unique_ptr<etq::Porta> TMvkDevice::CriarPorta() const {
  using T = TMvkDeviceType;
  // The factory may return null; Ativar then activates with no open port.
  if (fExtra) return fFabricaExtra(fPorta);
  switch (fTipo) {
    case T::dtFile:
      // File ports get the protected list, so that opening one never wipes the log.
      return std::make_unique<PortaArquivo>(fPorta, fDestino, true, ArquivosProtegidos);
    case T::dtParallel:
    case T::dtUSB:
      // With no device path, a known reason is thrown as it stands; with no reason, the switch
      // breaks to "Porta não definida".
      if (fDestino.empty() && !fMotivo.empty()) throw EMvkETQ(fMotivo);
      if (fDestino.empty()) break;
      return std::make_unique<PortaArquivo>(fPorta, fDestino, false);
    case T::dtSerial:
    case T::dtBlueTooth:
      if (fDestino.empty() && !fMotivo.empty()) throw EMvkETQ(fMotivo);
      if (fDestino.empty()) break;
      // A serial port's limit is the sum of both waits, for example 1000 + 3000 = 4000 ms.
      return std::make_unique<PortaSerial>(fPorta, fDestino, DeadLockTimeOut + TimeOut);
    case T::dtTCP: {
      const auto sep = fDestino.rfind(':');
      std::string host = sep == std::string::npos ? fDestino : fDestino.substr(0, sep);
      std::string servico = sep == std::string::npos ? "9100" : fDestino.substr(sep + 1);
      if (!host.empty() && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
      if (servico.empty()) servico = "9100";
      if (host.empty()) break;
      return std::make_unique<PortaTcp>(fPorta, host, servico, TimeOut);
    }
    // An empty destination means the default queue.
    case T::dtRawPrinter: return std::make_unique<PortaFila>(fPorta, fDestino);
    case T::dtHook:
      throw EMvkETQ("Porta " + fPorta + ": portas do tipo DLL não existem neste sistema");
    // "NULL" makes no port, so writes go nowhere.
    case T::dtNenhum: return nullptr;
  }
  throw EMvkETQ("Porta não definida");
}

void TMvkDevice::Ativar() {
  if (fAtivo) return;
  // Only "NULL" itself discards: a mistyped name ("nullx") must not lose a job in silence.
  if (fPorta.empty() || (fTipo == TMvkDeviceType::dtNenhum && !fExtra &&
                         Maiusculas(fPorta) != "NULL"))
    throw EMvkETQ("Porta não definida");
  // The limits and the cancel request are set before Abrir, so the wait while opening already
  // respects them.
  auto porta = CriarPorta();
  if (porta) {
    porta->DefinirLimites(TempoLimitePorta, fCancelamento);
    porta->Abrir();
  }
  // A null port is stored too; it still marks the device active.
  fAberta = std::move(porta);
  fAtivo = true;
}

void TMvkDevice::SetCancelamento(const Cancelamento* c) {
  fCancelamento = c;
  // Only the cancel request changes; the open port keeps its current time limit.
  if (fAberta) fAberta->DefinirLimites(fAberta->TempoLimite(), c);
}

void TMvkDevice::Desativar() {
  // The port is closed before it is released; a later EnviaString opens it again.
  if (fAberta) fAberta->Fechar();
  fAberta.reset();
  fAtivo = false;
}

void TMvkDevice::EnviaString(const std::string& AString) {
  // Lazy activation: the first write opens the port, and errors from Ativar reach the caller.
  if (!fAtivo) Ativar();
  if (fAberta) fAberta->Escrever(AString);
}

std::string TMvkDevice::DeviceToString(bool comPorta) const {
  // The serial settings text is fixed and does not depend on the port's kind or limits.
  std::string s = comPorta ? "PORTA=" + fPorta + " " : "";
  return s + "BAUD=9600 DATA=8 PARITY=N STOP=1 HANDSHAKE= MAXBANDWIDTH=0 SENDBYTESCOUNT=0 "
             "SENDBYTESINTERVAL=0";
}

}  // namespace etq
