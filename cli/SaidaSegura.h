#pragma once
// What the command line writes comes partly from the database and from names the user typed. A
// terminal takes some bytes as commands (ESC starts a sequence that can retitle the window, move
// the cursor or rewrite what was shown) and CR returns to the start of a line that can then be
// written over. So every byte of that kind is written as text instead, whatever message carries
// it: "\x1b", "\r", and the C1 controls of UTF-8 as "\u009b". Line feeds and tabs stay: the
// messages are made of lines, and `listar` of tab-separated fields (which it escapes itself).

#include <ostream>
#include <streambuf>

namespace cli {

class SaidaSegura final : public std::streambuf {
public:
  explicit SaidaSegura(std::ostream& destino) : destino_(*destino.rdbuf()) {}
  ~SaidaSegura() override { sync(); }
  SaidaSegura(const SaidaSegura&) = delete;
  SaidaSegura& operator=(const SaidaSegura&) = delete;

protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

private:
  void Escrever(unsigned char c);
  std::streambuf& destino_;
  bool c2_ = false;  // a 0xC2 held back: with 0x80..0x9F after it, it is a C1 control
};

}  // namespace cli
