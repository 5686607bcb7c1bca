/*
 * Checks CRC calculation against known results for the input 123456789, in one call and split over
 * several, along with setup failure and empty input.
 */
#include <gtest/gtest.h>

#include <string>

#include "dec/core/DECCRC.h"

namespace {

const std::string kCheckInput = "123456789";

TEST(CRC, EveryParameterSetGivesItsCheckValue) {
  // The values stand in the order of TCRCType, since the loop index is cast to that type; a new
  // type needs its value at the matching place.
  const std::uint32_t checks[CRCTypeCount] = {0x07,   0x391,    0xc61,      0xbb3d,     0xe5cc,
                                              0x0c73, 0x21cf02, 0x7dc08c09, 0xcbf43926, 0x340bc6d9,
                                              0x20,   0xf4,     0x3645,     0x31c3};
  for (int i = 0; i < CRCTypeCount; ++i) {
    const auto type = static_cast<TCRCType>(i);
    EXPECT_EQ(CRCCalc(type, kCheckInput.data(), kCheckInput.size()), checks[i])
        << CRCTypeName(type);
  }
}

TEST(CRC, CodeContinuesARunningValue) {
  TCRCDef def{};
  ASSERT_TRUE(CRCInit(def, TCRCType::CRC_24));
  // The first four bytes leave their running value in def, and the next call continues from it.
  CRCCode(def, kCheckInput.data(), 4);
  EXPECT_EQ(CRCCode(def, kCheckInput.data() + 4, 5), 0x21cf02u);
  EXPECT_EQ(CRCCode(def, nullptr, 0), def.CRC);  // no data: the raw register, unfinished
}

TEST(CRC, SetupRefusesFewerThanEightBits) {
  TCRCDef def{};
  def.Bits = 99;
  // A refused setup must leave the definition untouched, which the marker value 99 shows.
  EXPECT_FALSE(CRCSetup(def, 0x7, 7, 0, 0, false));
  EXPECT_EQ(def.Bits, 99u);
}

TEST(CRC, Crc32IsTheStandardContinuation) {
  EXPECT_EQ(CRC32(0, kCheckInput.data(), 9), 0xCBF43926u);
  EXPECT_EQ(CRC32(CRC32(0, kCheckInput.data(), 3), kCheckInput.data() + 3, 6), 0xCBF43926u);
  for (std::uint32_t v : {0u, 1u, 0xDEADBEEFu}) EXPECT_EQ(CRC32(v, kCheckInput.data(), 0), v);
}

}  // namespace
