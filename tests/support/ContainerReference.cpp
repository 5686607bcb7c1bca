/*
 * Splits a container into named fields and decrypts it, using OpenSSL and zlib for the primitives.
 * RefParse does the splitting by sub-format alone; RefDecrypt looks the fields up by name, derives
 * the key from password and seed, and decrypts. For sub-formats 4 and 5 the HMAC is checked before
 * decryption, while the other checks need the decrypted data or the final cipher register.
 * Inflating and reading the name come last, so a container that fails a check yields an exception
 * and no partial result.
 */
#include "support/ContainerReference.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <stdexcept>

#include "support/CipherOracles.h"
#include "support/OpenSSLOracle.h"

namespace {

// Being noreturn lets Field end in a call to Fail without a return value.
[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what); }

TBytes Cat(std::initializer_list<TBytes> parts) {
  TBytes all;
  for (const TBytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TBytes BE32(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
          static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

TBytes Bytes(const std::string& s) { return TBytes(s.begin(), s.end()); }

// One AES block, the key length choosing the variant.
TBytes AesBlock(const TBytes& key, const TBytes& in) {
  const EVP_CIPHER* type = key.size() == 16   ? EVP_aes_128_ecb()
                           : key.size() == 24 ? EVP_aes_192_ecb()
                                              : EVP_aes_256_ecb();
  return OpenSSLCrypt(type, key, {}, in, true);
}

// Takes 32-byte keys only, the size RefDecrypt derives.
TBytes AesBlockInverse(const TBytes& key, const TBytes& in) {
  return OpenSSLCrypt(EVP_aes_256_ecb(), key, {}, in, false);
}

TBytes Inflate(const TBytes& data) {
  z_stream z{};
  inflateInit(&z);
  TBytes out;
  std::uint8_t buffer[4096];
  z.next_in = const_cast<std::uint8_t*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  int code = Z_OK;
  // Z_OK means there may be more output. A complete stream ends the loop with Z_STREAM_END; a
  // truncated one ends it with Z_BUF_ERROR once no progress is possible, and is reported as
  // damaged below.
  while (code == Z_OK) {
    z.next_out = buffer;
    z.avail_out = sizeof buffer;
    code = inflate(&z, Z_NO_FLUSH);
    out.insert(out.end(), buffer, buffer + (sizeof buffer - z.avail_out));
  }
  inflateEnd(&z);
  if (code != Z_STREAM_END) Fail("zlib data damaged");
  return out;
}

std::string Base64Text(const std::string& text) {
  // Four characters for each started group of three bytes, plus the terminating NUL that
  // EVP_EncodeBlock writes but does not count. The ten characters of MVTERMINUS need 17 bytes and
  // give n = 16, the terminus length RefParse uses for sub-format 2.
  TBytes out(4 * ((text.size() + 2) / 3) + 1);
  const int n = EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
  return std::string(out.begin(), out.begin() + n);  // short inputs only: one line
}

std::string Utf16LEToUtf8(const TBytes& bytes) {
  std::string out;  // names in these tests stay in the Basic Multilingual Plane
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    // Low byte first: E9 00 is 0xE9, which falls in the two-byte range and becomes C3 A9.
    const unsigned c = bytes[i] | (bytes[i + 1] << 8);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace

bool TRefContainer::Has(const std::string& name) const {
  for (const TRefField& f : Fields)
    if (f.Name == name) return true;
  return false;
}

const TRefField& TRefContainer::Field(const std::string& name) const {
  for (const TRefField& f : Fields)
    if (f.Name == name) return f;
  Fail("no field " + name);
}

std::uint64_t TRefContainer::Number(const std::string& name, bool bigEndian) const {
  const TBytes& b = Field(name).Bytes;
  std::uint64_t v = 0;
  // Bytes 01 02 give 0x0102 in big-endian order and 0x0201 otherwise. An empty field gives 0, and
  // a field longer than eight bytes keeps only the last eight shifted in.
  for (std::size_t i = 0; i < b.size(); ++i) v = (v << 8) | b[bigEndian ? i : b.size() - 1 - i];
  return v;
}

std::vector<std::string> TRefContainer::Names() const {
  std::vector<std::string> names;
  for (const TRefField& f : Fields) names.push_back(f.Name);
  return names;
}

// Walks the file once from front to back, with the position moved only by take. Lengths read on
// the way decide the size of later fields, so the order of the calls is the file layout itself.
TRefContainer RefParse(const TBytes& file, int v, std::size_t digestSize, std::size_t macSize) {
  TRefContainer c;
  std::size_t at = 0;
  // Records the next n bytes as a field. The position never passes the end, so the subtraction
  // cannot wrap. The returned reference points into Fields and holds only until the next take adds
  // an element.
  auto take = [&](const std::string& name, std::size_t n) -> const TBytes& {
    if (n > file.size() - at) Fail("container ends inside " + name);
    c.Fields.push_back({name, at,
                        TBytes(file.begin() + static_cast<std::ptrdiff_t>(at),
                               file.begin() + static_cast<std::ptrdiff_t>(at + n))});
    at += n;
    return c.Fields.back().Bytes;
  };
  auto byte = [&](const std::string& name) { return take(name, 1)[0]; };
  auto be32 = [&](const std::string& name) {
    const TBytes& b = take(name, 4);
    return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) |
           b[3];
  };

  if (v >= 4) take("header", 31);
  if (v >= 1) byte("flags");
  if (v >= 1 && v <= 3) byte("version");
  if (v == 5) take("archive", 16);
  if (v == 1 || v == 2) {
    // Without a question mark the name runs to the end of the file, and taking its one-byte end
    // then fails.
    std::size_t end = at;
    while (end < file.size() && file[end] != '?') ++end;
    take("name", end - at);
    take("name end", 1);
  } else if (v == 3) {
    byte("name key");
    // The argument is evaluated before take runs, so the length field is consumed and recorded
    // ahead of the name. The other nested calls rely on this too.
    take("name", be32("name length"));
  } else if (v >= 4) {
    take("name", byte("name length"));
  }
  if (v >= 4) {
    take("size", 8);
    take("time", 8);
  }
  if (v == 2 || v == 3) take("base", 4);
  std::uint8_t mode = 0;
  if (v != 1) {
    take("cipher", 4);
    mode = byte("mode");
    take("hash", 4);
  }
  if (v >= 4) {
    take("iv", byte("iv length"));
    byte("filler");
    byte("padding");
  }
  take("seed", v == 1 ? 16 : byte("seed length"));
  std::size_t tag = 0;
  if (v >= 4) {
    if (byte("kdf") == 5) take("iterations", 4);
    if (mode == 9) tag = byte("tag length");
  }
  // Sub-formats 1 to 3 carry no cipher MAC, nor does a container whose mode byte is 8.
  const bool mac = (v == 0 || v >= 4) && mode != 8;
  if (v == 0) {
    take("ciphertext", be32("plaintext length"));
    if (mac) take("mac", byte("mac length"));
  } else {
    const std::size_t terminus = v == 2 ? 16 : v == 3 ? 8 : 0;
    // Here no ciphertext length is stored, so it is what remains once the fixed-size trailer is
    // set aside. In sub-format 5 with a 16-byte MAC, a 64-byte digest and no tag the trailer is 80
    // bytes; a 300-byte file whose header ends at 127 then has 93 bytes of ciphertext.
    const std::size_t trailer = (mac && v >= 4 ? macSize : 0) + tag + digestSize + terminus;
    // Must come before the subtraction below, which would wrap for a short file.
    if (file.size() - at < trailer) Fail("container too short for its trailer");
    take("ciphertext", file.size() - at - trailer);
    if (mac && v >= 4) take("mac", macSize);
    if (tag > 0) take("tag", tag);
    take("integrity", digestSize);
    if (terminus > 0) take("terminus", terminus);
  }
  // Can only fail for sub-format 0, whose stored lengths may stop short of the end; elsewhere the
  // ciphertext takes up all the slack.
  if (at != file.size()) Fail("bytes after the last field");
  return c;
}

// Makes one output byte per digest: the digest covers the counter, all output so far, the index,
// and seed and data each behind its length, and its bytes are XORed into one. Size itself is not
// hashed, so a shorter result is a prefix of a longer one.
TBytes RefKdfx(const char* digest, const TBytes& data, const TBytes& seed, std::size_t size,
               std::uint32_t index) {
  TBytes r;
  for (std::size_t k = 0; k < size; ++k) {
    const TBytes x =
        OpenSSLDigest(digest, Cat({BE32(static_cast<std::uint32_t>(k)), r, BE32(index),
                                   BE32(static_cast<std::uint32_t>(seed.size())), seed,
                                   BE32(static_cast<std::uint32_t>(data.size())), data}));
    std::uint8_t folded = 0;
    for (std::uint8_t b : x) folded ^= b;
    r.push_back(folded);
  }
  return r;
}

TBytes RefDecryptCTSx(const TBytes& key, const TBytes& iv, const TBytes& data, TBytes& mac) {
  TBytes f = iv.empty() ? AesBlock(key, TBytes(16, 0xFF)) : iv;
  // An IV shorter than a block is filled up with 0xFF; a longer one is cut.
  f.resize(16, 0xFF);
  TBytes plain;
  std::size_t i = 0;
  // Whole blocks: C_i = E(M_i ^ F_(i-1)), F_i = F_(i-1) ^ C_i.
  for (; i + 16 <= data.size(); i += 16) {
    const TBytes c(data.begin() + static_cast<std::ptrdiff_t>(i),
                   data.begin() + static_cast<std::ptrdiff_t>(i + 16));
    const TBytes d = AesBlockInverse(key, c);
    for (int k = 0; k < 16; ++k) {
      plain.push_back(d[k] ^ f[k]);
      // The plaintext byte above needs the old register value, so the ciphertext is mixed in only
      // afterwards.
      f[k] ^= c[k];
    }
  }
  // The rest byte by byte: W = E(F); shift F; F[15] ^= c; m = c ^ W[0].
  for (; i < data.size(); ++i) {
    const TBytes w = AesBlock(key, f);
    f.erase(f.begin());
    // Repeating the last byte keeps the register at 16 bytes: places 14 and 15 both hold the old
    // last byte, and only place 15 then takes in the ciphertext.
    f.push_back(f.back());
    f[15] ^= data[i];
    plain.push_back(data[i] ^ w[0]);
  }
  // With no data at all this is the encryption of the initial register.
  mac = AesBlock(key, f);
  return plain;
}

TRefPlain RefDecrypt(const TBytes& file, int v, const char* digest, const std::string& password,
                     const TBytes& fixedNamePassword) {
  const auto h = [digest](const TBytes& x) { return OpenSSLDigest(digest, x); };
  // Hashing an empty message gives the digest size without a table of names.
  const std::size_t d = h({}).size();
  const TRefContainer c = RefParse(file, v, d, 16);
  const TBytes p = Bytes(password);
  const TBytes& seed = c.Field("seed").Bytes;
  const TBytes iv = c.Has("iv") ? c.Field("iv").Bytes : TBytes{};
  // Older sub-formats lack some of these fields, so each is checked only where it is present.
  if (c.Has("kdf") && c.Number("kdf", true) != 4) Fail("reference knows KDFx only");
  if (c.Has("mode") && c.Number("mode", true) != 0) Fail("reference knows cmCTSx only");
  if (c.Has("padding") && c.Number("padding", true) != 0) Fail("reference knows no padding");
  const TBytes key = RefKdfx(digest, p, seed, 32, 1);

  // Encrypt-then-HMAC: everything before the integrity value, before decrypting anything.
  if (v >= 4) {
    // The covered range ends where the HMAC starts and so includes the cipher MAC.
    const std::size_t end = c.Field("integrity").Offset;
    const TBytes covered(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(end));
    if (OpenSSLHmac(digest, key, covered) != c.Field("integrity").Bytes) Fail("HMAC mismatch");
  }
  TBytes mac;
  TBytes data = RefDecryptCTSx(key, iv, c.Field("ciphertext").Bytes, mac);
  if (c.Has("mac") && mac != c.Field("mac").Bytes) Fail("cipher MAC mismatch");
  if (v >= 1 && v <= 3) {
    // The hash is over the decrypted data before inflating. Sub-format 1 stores it as it is, 2
    // hashes it again with seed and password, and 3 replaces the password there by a nested hash
    // of seed and password.
    const TBytes dg = h(data);
    const TBytes expected = v == 1   ? dg
                            : v == 2 ? h(Cat({dg, seed, p}))
                                     : h(Cat({dg, seed, h(Cat({seed, h(Cat({seed, p}))}))}));
    if (expected != c.Field("integrity").Bytes) Fail("hash mismatch");
  }
  if (v == 2 && c.Field("terminus").Bytes != Bytes(Base64Text("MVTERMINUS"))) Fail("terminus");
  if (v == 3 && c.Field("terminus").Bytes != TBytes{0x63, 0xF3, 0xDF, 0x89, 0xB7, 0x27, 0x20, 0xEA})
    Fail("terminus");

  TRefPlain result;
  const std::uint8_t flags = c.Has("flags") ? c.Field("flags").Bytes[0] : 0;
  // Only the bit of value 2 matters: flags 2 and 3 both inflate, 1 does not.
  result.Data = (flags & 2) != 0 ? Inflate(data) : data;
  if (c.Has("name")) {
    const TBytes& stored = c.Field("name").Bytes;
    if (v == 3) {
      // A sub-format 3 name is encrypted under the data key or a key derived from the fixed
      // password and the same seed. It starts from the empty-IV register, whatever the data used.
      const bool userKey = c.Number("name key", true) == 1;
      const TBytes nameKey = userKey ? key : RefKdfx(digest, fixedNamePassword, seed, 32, 1);
      TBytes unused;
      result.Name = Utf16LEToUtf8(RefDecryptCTSx(nameKey, {}, stored, unused));
    } else {
      result.Name.assign(stored.begin(), stored.end());
    }
  }
  return result;
}
