// What only Windows's ports do, beyond the contract every port keeps (portas-test.cpp): the
// names a shop types for its ports, and a USB printer reached only through its queue.
#include <gtest/gtest.h>

#include "../ArquivosTeste.h"
#include "etq/MvkDevice.h"

using namespace etq;
using teste::Erro;
using T = TMvkDeviceType;

TEST(PortNames, KindsAndDevicesOnWindows) {
  struct Caso {
    const char* nome;
    T tipo;
    const char* destino;
  };
  const Caso casos[] = {
      {"COM1", T::dtSerial, "\\\\.\\COM1"},
      {"com12", T::dtSerial, "\\\\.\\COM12"},
      {"\\\\.\\COM3", T::dtSerial, "\\\\.\\COM3"},
      {"LPT2", T::dtParallel, "\\\\.\\LPT2"},
      {"TCP:192.168.0.20", T::dtTCP, "192.168.0.20"},
      {"*", T::dtRawPrinter, ""},
      {"C:\\Etiquetas\\saida.prn", T::dtFile, "C:\\Etiquetas\\saida.prn"},
      {"FILE:D:/fila.prn", T::dtFile, "D:/fila.prn"},
  };
  for (const auto& c : casos) {
    TMvkDevice d;
    d.SetPorta(c.nome);
    EXPECT_EQ(d.Tipo(), c.tipo) << c.nome;
    EXPECT_EQ(d.Destino(), c.destino) << c.nome;
  }
}

// A USB printer is reached through its Windows queue: the message says so, naming the port.
TEST(PortNames, UsbAsksForTheQueue) {
  TMvkDevice usb;
  usb.SetPorta("USB1");
  EXPECT_EQ(usb.Tipo(), T::dtUSB);
  EXPECT_EQ(Erro([&] { usb.Ativar(); }),
            "Porta USB1: no Windows a impressora USB é usada pela sua fila de impressão. Instale a "
            "impressora no Windows (Configurações > Impressoras, com o driver do fabricante ou como "
            "\"Genérico / Somente texto\") e digite na porta o nome dela, ou * para a impressora "
            "padrão.");
}

// A folder typed as the file port is said to be one, not "no permission": Windows answers both
// alike.
TEST(PortNames, FolderAsFilePortIsNamed) {
  const auto pasta = teste::PastaDoJose("etq-porta-pasta-");
  TMvkDevice umaPasta;
  umaPasta.SetPorta("FILE:" + teste::Utf8(pasta));
  EXPECT_EQ(Erro([&] { umaPasta.Ativar(); }),
            "Porta FILE:" + teste::Utf8(pasta) + ": \"" + teste::Utf8(pasta) +
                "\" é uma pasta e não pode receber etiquetas");
}
