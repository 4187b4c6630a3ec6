// PRODCODE.DAT, the product-code database: loading it and naming the
// program that made a packet.
//
// Layout: the 31-byte signature, then records (code high byte, code low
// byte, name length n, n name bytes) back to back, then three zero bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

// A named array, so that every use points into one object (see codemill's kSignature).
inline constexpr char kProductCodeSignatureChars[] = "QUAVERN FtsProductCode DataBase";
inline constexpr std::string_view kProductCodeSignature{kProductCodeSignatureChars,
                                                        sizeof kProductCodeSignatureChars - 1};
inline constexpr std::string_view kProductCodeFileName = "PRODCODE.DAT";
inline constexpr std::size_t kProductNameMax = 30;

struct TProductItem {
  std::uint8_t codeHi = 0;
  std::uint8_t codeLo = 0;
  std::string name;  // at most kProductNameMax characters
};

using ProductList = std::vector<TProductItem>;

enum class ProductLoadStatus {
  Loaded,
  NotFound,      // the file does not open: no message
  ReadError,     // "Error reading " + file name
  Invalid,       // "File " + file name + " is invalid"
  TrailerError,  // "Error occured while reading " + file name
  Corrupted,     // "File " + file name + " corrupted"
};

struct ProductLoadResult {
  ProductLoadStatus status = ProductLoadStatus::NotFound;
  ProductList items;  // filled only when status is Loaded
};

// Reads the database at `path`. Records that run past the trailer end the
// reading; the records read before them are kept. Names longer than
// kProductNameMax are cut.
ProductLoadResult LoadProductCodes(const std::string& path);

// The message shown for a failed load (without the centring mark); empty
// for Loaded and NotFound.
std::string ProductLoadMessage(ProductLoadStatus status);

// "Unknown", or the first record's name matching the code, followed by
// " major.minor" when the revision is not 0.0. `lastIndex` receives the
// matching record's index and is left alone when nothing matches.
std::string ProductName(const ProductList* db, std::uint8_t codeHi, std::uint8_t codeLo,
                        std::uint8_t revMajor, std::uint8_t revMinor, int& lastIndex);

}  // namespace editor
