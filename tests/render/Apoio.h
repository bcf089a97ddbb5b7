#pragma once
// What both render suites need: a headless QGuiApplication for the whole run and a bar code
// reader that reads a rendered picture the way a scanner would.

#include <gtest/gtest.h>

#if ETQ_LEITOR_CODIGOS
// Text as UTF-8 std::string (this zxing-cpp release still defaults to std::wstring).
#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>
#endif

#include <QImage>

#include <memory>
#include <string>

#include "render/Renderizador.h"

namespace apoio {

class AmbienteQt : public ::testing::Environment {
public:
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ambiente_ = std::make_unique<render::AmbienteGrafico>();
  }
  void TearDown() override { ambiente_.reset(); }

private:
  std::unique_ptr<render::AmbienteGrafico> ambiente_;
};

inline const auto* const kAmbiente = ::testing::AddGlobalTestEnvironment(new AmbienteQt);

#if ETQ_LEITOR_CODIGOS
using Simbologia = ZXing::BarcodeFormat;
#else
// The Windows build has no bar code reader (there is no zxing-cpp for MinGW): its pictures are
// held against the golden ones instead, which the Linux build reads back.
enum class Simbologia { Codabar, Code39, Code93, Code128, DataMatrix, EAN8, EAN13, ITF, PDF417, QRCode, UPCA, UPCE };
#endif

// Whether the one bar code of `formato` in the picture reads as `texto` (always true where
// the build has no reader).
inline ::testing::AssertionResult LeCodigo(const QImage& imagem, Simbologia formato,
                                           const std::string& texto) {
#if ETQ_LEITOR_CODIGOS
  const QImage cinza = imagem.convertToFormat(QImage::Format_Grayscale8);
  const ZXing::ImageView vista(cinza.constBits(), cinza.width(), cinza.height(),
                               ZXing::ImageFormat::Lum, static_cast<int>(cinza.bytesPerLine()));
  ZXing::DecodeHints dicas;
  dicas.setFormats(formato);
  dicas.setTryHarder(true);
  dicas.setTryRotate(true);
  const auto r = ZXing::ReadBarcode(vista, dicas);
  const std::string lido = r.isValid() ? r.text() : "";
  if (lido == texto) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "read \"" << lido << "\", expected \"" << texto << '"';
#else
  (void)imagem, (void)formato, (void)texto;
  return ::testing::AssertionSuccess();
#endif
}

}  // namespace apoio
