#include <gtest/gtest.h>

#include "platform/PrintableText.h"

namespace {

TEST(PrintableText, ControlCharactersBecomeQuestionMarks) {
  struct Case {
    std::string in, out;
  };
  for (const Case& c : {
           Case{"plain name.txt", "plain name.txt"},
           Case{"line\nfeed\rand\ttab", "line?feed?and?tab"}, Case{"\x1b[2Jclear", "?[2Jclear"},
           Case{std::string("nul\0byte", 8), "nul?byte"}, Case{"del\x7f", "del?"},
           Case{"c1\xc2\x80\xc2\x9b", "c1??"},  // U+0080 and U+009B, one "?" each
           Case{"\xc2\xa0\xc3\xa9\xe2\x82\xac", "\xc2\xa0\xc3\xa9\xe2\x82\xac"},  // NBSP, é, €
           Case{"bad\xff\xc2", "bad\xff\xc2"},  // invalid UTF-8 is not a control
       })
    EXPECT_EQ(PrintableName(c.in), c.out) << c.in;
}

}  // namespace
