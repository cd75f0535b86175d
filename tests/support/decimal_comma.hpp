// The second run of the front end's tests under a decimal-comma locale.
//
// A desktop whose language writes 2,5 switches the C library to that locale
// (QApplication does so at its start). The test programs of the front end
// run twice: once as they are, once with TEST_DECIMAL_COMMA set to
// "LOCALE" or "LOCALE|LOCALE_DIRECTORY" (a locale compiled into a private
// directory). Under the latter the program puts that locale into its
// environment before anything else, adopts it like the desktop does and
// makes sure it really has a decimal comma, so that a missing locale cannot
// let the run pass without testing anything.
#pragma once

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <stdlib.h>

namespace testsupport {

// To be called first in main, before anything reads the environment's
// locale (QApplication does so in its constructor).
inline void enterDecimalCommaEnvironment() {
  const char* wanted = std::getenv("TEST_DECIMAL_COMMA");
  if (wanted == nullptr || *wanted == 0) return;
  std::string value = wanted;
  const std::size_t bar = value.find('|');
  if (bar != std::string::npos) {
    ::setenv("LOCPATH", value.substr(bar + 1).c_str(), 1);
    value.resize(bar);
  }
  ::setenv("LC_ALL", value.c_str(), 1);
}

// Adopts the locale of the environment for every category. Returns false
// (after a message on standard error) when a decimal-comma run was asked
// for and the locale does not use a decimal comma.
inline bool adoptEnvironmentLocale() {
  std::setlocale(LC_ALL, "");
  const char* wanted = std::getenv("TEST_DECIMAL_COMMA");
  if (wanted == nullptr || *wanted == 0) return true;
  const char* point = std::localeconv()->decimal_point;
  if (point != nullptr && std::strcmp(point, ",") == 0) return true;
  const char* all = std::getenv("LC_ALL");
  std::fprintf(stderr,
               "The decimal-comma run needs the locale '%s' with a decimal comma; it is not available "
               "(scripts/setup generates one with localedef).\n",
               all ? all : "");
  return false;
}

}  // namespace testsupport
