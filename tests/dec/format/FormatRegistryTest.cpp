/*
 * Checks the catalogue of formats: which classes are registered and in what order, how they are
 * looked up, how the aliases relate to their originals, and what the character tables contain. The
 * lookups run against the shared list behind TDECFormat, which these tests read but do not change.
 * Descriptors are compared by address, so a result must be the very class expected and not one
 * that merely behaves alike.
 */
#include <gtest/gtest.h>

#include "FormatTestSupport.h"
#include "dec/format/DECFormat.h"
#include "support/Raised.h"

TEST(FormatRegistry, RegistersInCatalogueOrder) {
  // The order is part of the expectation: a new format must be added here at the place where it is
  // registered.
  const std::vector<std::string> expected{
      "TFormat_Copy",        "TFormat_HEX",         "TFormat_HEXL",    "TFormat_DECMIME32",
      "TFormat_Base32",      "TFormat_Base64",      "TFormat_Radix64", "TFormat_BCryptBSD",
      "TFormat_UU",          "TFormat_XX",          "TFormat_ESCAPE",  "TFormat_BigEndian16",
      "TFormat_BigEndian32", "TFormat_BigEndian64", "TFormat_UTF8",    "TFormat_UTF16"};
  EXPECT_EQ(TDECFormat::ClassList().GetClassList(), expected);
  // Both lookups must lead back to the same entry. This also shows that no two registered formats
  // share an identity or a short name, since one of them would then return the other.
  for (const auto& [identity, cls] : TDECFormat::ClassList().Entries()) {
    EXPECT_EQ(TDECFormat::ClassByIdentity(identity), cls);
    EXPECT_EQ(TDECFormat::ClassByName(cls->ShortName()), cls);
  }
}

TEST(FormatRegistry, LooksUpByNameAndIdentity) {
  EXPECT_EQ(TDECFormat::ClassByName("hex"), &TFormat_HEX::ClassDesc);
  EXPECT_EQ(TDECFormat::ClassByName("tformat_base64"), &TFormat_Base64::ClassDesc);
  EXPECT_EQ(TDECFormat::ClassByIdentity(TFormat_UU::ClassDesc.Identity()), &TFormat_UU::ClassDesc);
  // The aliases are classes of their own but stay out of the registry.
  for (const char* alias : {"Base16", "Base16L", "MIME32", "MIME64", "PGP", "TFormat_PGP"})
    EXPECT_THROW(TDECFormat::ClassByName(alias), EDECClassNotRegisteredException) << alias;
  // An alias still has an identity of its own, but no entry answers to it, and the lookup does not
  // fall back to the ancestor Radix64.
  EXPECT_THROW(TDECFormat::ClassByIdentity(TFormat_PGP::ClassDesc.Identity()),
               EDECClassNotRegisteredException);
  ExpectError<EDECClassNotRegisteredException>([&] { TDECFormat::ClassByIdentity(1); },
                                               "Class 00000001 is not registered");
}

TEST(FormatRegistry, MissingFormatMeansCopy) {
  EXPECT_EQ(ValidFormat(nullptr), &TFormat_Copy::ClassDesc);
  EXPECT_EQ(ValidFormat(&TFormat_HEX::ClassDesc), &TFormat_HEX::ClassDesc);
  // The length is given so that the zero byte in the middle is part of the text; without it the
  // string would end after a.
  EXPECT_EQ(ValidFormat(nullptr)->Encode(std::string("a\0b", 3)), std::string("a\0b", 3));
}

TEST(FormatRegistry, AliasesDescendFromTheirOriginals) {
  // Each pair is a class and an ancestor of it. The descendant must also report the same filter
  // characters, even where its own alphabet differs, as with BCryptBSD under Base64.
  const std::pair<TDECFormatClass, TDECFormatClass> lines[] = {
      {&TFormat_Base16::ClassDesc, &TFormat_HEX::ClassDesc},
      {&TFormat_Base16L::ClassDesc, &TFormat_HEXL::ClassDesc},
      {&TFormat_MIME32::ClassDesc, &TFormat_DECMIME32::ClassDesc},
      {&TFormat_MIME64::ClassDesc, &TFormat_Base64::ClassDesc},
      {&TFormat_PGP::ClassDesc, &TFormat_Radix64::ClassDesc},
      {&TFormat_UTF16::ClassDesc, &TFormat_BigEndian16::ClassDesc},
      {&TFormat_BCryptBSD::ClassDesc, &TFormat_Base64::ClassDesc},
      {&TFormat_XX::ClassDesc, &TFormat_UU::ClassDesc}};
  for (const auto& [cls, ancestor] : lines) {
    EXPECT_TRUE(cls->InheritsFrom(ancestor)) << cls->Name;
    EXPECT_TRUE(cls->InheritsFrom(&TDECFormat::ClassDesc)) << cls->Name;
    EXPECT_EQ(cls->FilterChars(), ancestor->FilterChars()) << cls->Name;
  }
  for (TDECFormatClass cls : AllFormats) EXPECT_EQ(cls->Family, TDECFamily::Format);
}

TEST(FormatRegistry, AbstractRootRaises) {
  const TDECFormatClassDesc& root = TDECFormat::ClassDesc;
  // The root has no coding of its own, so non-empty input raises an error. The pointer form of
  // IsValid raises it even for size 0, because it asks the format in that case too, unlike the
  // string form below.
  EXPECT_THROW(root.Encode(std::string("x")), EDECAbstractError);
  EXPECT_THROW(root.Decode(std::string("x")), EDECAbstractError);
  EXPECT_THROW(root.IsValid(std::string("x")), EDECAbstractError);
  EXPECT_THROW(root.IsValid("", 0), EDECAbstractError);
  // Empty input never reaches the format.
  EXPECT_EQ(root.Encode(std::string()), "");
  EXPECT_EQ(root.Decode(TBytes{}), TBytes{});
  EXPECT_TRUE(root.IsValid(std::string()));
  EXPECT_EQ(root.FilterChars(), "");
}

TEST(FormatRegistry, CharacterTables) {
  struct Line {
    TDECFormatClass format;
    std::size_t size;
    std::string probes;  // characters expected at positions 0, 15, 16, size - 1
  };
  const Line lines[] = {
      {&TFormat_HEX::ClassDesc, 48, "0FX\r"},       {&TFormat_HEXL::ClassDesc, 48, "0fh\r"},
      {&TFormat_DECMIME32::ClassDesc, 53, "ars\r"}, {&TFormat_Base64::ClassDesc, 85, "APQ\r"},
      {&TFormat_Radix64::ClassDesc, 85, "APQ\r"},   {&TFormat_BCryptBSD::ClassDesc, 64, ".NO9"},
      {&TFormat_UU::ClassDesc, 68, "`/0\r"},        {&TFormat_XX::ClassDesc, 74, "+DE\r"},
      {&TFormat_ESCAPE::ClassDesc, 48, "0FX\r"}};
  for (const Line& line : lines) {
    // The sizes include the separators and line-break characters that follow the symbols, which is
    // why eight of the nine tables end in a carriage return. BCryptBSD has its 64 symbols and
    // nothing more, so its last character is 9.
    const TBytes table = line.format->CharTableBinary();
    ASSERT_EQ(table.size(), line.size) << line.format->Name;
    EXPECT_EQ(std::string({static_cast<char>(table[0]), static_cast<char>(table[15]),
                           static_cast<char>(table[16]), static_cast<char>(table.back())}),
              line.probes)
        << line.format->Name;
  }
  // Special positions the decoders rely on.
  EXPECT_EQ(TFormat_HEX::ClassDesc.CharTable.substr(16, 3), "X$ ");
  // Digits fill positions 0 to 15, so a position from 16 up marks a separator. This table has one
  // more letter than HEX there, which moves X from 16 to 17.
  EXPECT_EQ(TFormat_HEXL::ClassDesc.CharTable.substr(16, 4), "hX$ ");
  EXPECT_EQ(TFormat_DECMIME32::ClassDesc.CharTable[32], ' ');
  // Positions 0 to 63 are the symbols, and the = and the space directly after them are the two
  // characters that end Base64 input.
  EXPECT_EQ(TFormat_Base64::ClassDesc.CharTable.substr(62, 4), "+/= ");
  EXPECT_EQ(TFormat_UU::ClassDesc.CharTable.substr(62, 3), "^_ ");
  EXPECT_EQ(TFormat_XX::ClassDesc.CharTable.substr(62, 3), "yz ");

  EXPECT_EQ(TFormat_Base32::ClassDesc.FilterChars(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567");
  EXPECT_EQ(TFormat_DECMIME32::ClassDesc.FilterChars(), "0123456789ABCDEF");
  EXPECT_EQ(TFormat_BCryptBSD::ClassDesc.FilterChars(),
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=");
  EXPECT_EQ(TFormat_UU::ClassDesc.FilterChars(), "");
}

TEST(FormatRegistry, TableHelpers) {
  const std::string table(TFormat_HEX::ClassDesc.CharTable);
  const TByteView hex = AsView(table);
  EXPECT_EQ(TDECFormat::TableFindBinary('X', hex, 15), -1);
  EXPECT_EQ(TDECFormat::TableFindBinary('X', hex, 16), 16);  // Len is the last position
  // A last position beyond the table is cut to the table's end, here 47, while a negative one or
  // an empty table finds nothing.
  EXPECT_EQ(TDECFormat::TableFindBinary('\r', hex, 1000), 47);
  EXPECT_EQ(TDECFormat::TableFindBinary('0', hex, -1), -1);
  EXPECT_EQ(TDECFormat::TableFindBinary('0', {}, 10), -1);
  EXPECT_EQ(TDECFormat::TableFindBinary('G', hex, 47), -1);
  EXPECT_EQ(TDECFormat::UpCaseBinary('a'), 'A');
  EXPECT_EQ(TDECFormat::UpCaseBinary('z'), 'Z');
  // The brace is 0x7B, directly after z, so it tests the upper edge of the range that is
  // converted. Bytes outside ASCII, such as 0xE4, stay as they are.
  EXPECT_EQ(TDECFormat::UpCaseBinary('{'), '{');
  EXPECT_EQ(TDECFormat::UpCaseBinary(0xE4), 0xE4);
}
