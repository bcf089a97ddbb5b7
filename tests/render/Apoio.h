#pragma once
// What both render suites need: a headless QGuiApplication for the whole run and a bar code
// reader that reads a rendered picture the way a scanner would.

#include <gtest/gtest.h>

// Text as UTF-8 std::string (this zxing-cpp release still defaults to std::wstring).
#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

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

// The text of the one bar code of `formato` in the picture, or "" when none reads.
inline std::string LerCodigo(const QImage& imagem, ZXing::BarcodeFormat formato) {
  const QImage cinza = imagem.convertToFormat(QImage::Format_Grayscale8);
  const ZXing::ImageView vista(cinza.constBits(), cinza.width(), cinza.height(),
                               ZXing::ImageFormat::Lum, static_cast<int>(cinza.bytesPerLine()));
  ZXing::DecodeHints dicas;
  dicas.setFormats(formato);
  dicas.setTryHarder(true);
  dicas.setTryRotate(true);
  const auto r = ZXing::ReadBarcode(vista, dicas);
  return r.isValid() ? r.text() : "";
}

}  // namespace apoio
