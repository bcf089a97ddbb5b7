#pragma once
// The fonts shipped beside the program, in a `fonts` folder beside the executable (as the Windows
// installer lays them out), so pictures are drawn with the same fonts wherever the program runs.
// Where there is no such folder (the Linux build and package), the system's fonts serve.

namespace render {

// Before the QGuiApplication exists: Qt's own font folder becomes that one, unless
// QT_QPA_FONTDIR already names one. Qt's offscreen platform reads fonts from there only.
void PrepararFontesDoPrograma();

// Once it exists: the fonts there are added for the platforms that read only the system's fonts
// (the Windows one), unless the renderer's font is already known.
void CarregarFontesDoPrograma();

}  // namespace render
