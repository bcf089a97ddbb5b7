// Firebird's client library and embedded engine keep process-wide caches (iconv descriptors,
// big-number state, plugin objects, and ICU's tables once a UTF-8 database such as the print
// history is opened) that they never free; LeakSanitizer would report them in
// every test. Only allocations made inside those libraries are waved through.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfbclient.so\n"
         "leak:libEngine12.so\n"
         "leak:libtommath.so\n"
         "leak:libfbintl.so\n"
         "leak:libicuuc.so\n"
         "leak:libicui18n.so\n";
}
