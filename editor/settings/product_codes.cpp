#include "product_codes.h"

#include <fstream>
#include <iterator>

namespace editor {

ProductLoadResult LoadProductCodes(const std::string& path) {
  ProductLoadResult result;
  std::ifstream in(path, std::ios::binary);
  if (!in) return result;  // NotFound

  std::string signature(kProductCodeSignature.size(), '\0');
  if (!in.read(signature.data(), static_cast<std::streamsize>(signature.size()))) {
    result.status = ProductLoadStatus::ReadError;
    return result;
  }
  if (signature != kProductCodeSignature) {
    result.status = ProductLoadStatus::Invalid;
    return result;
  }

  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  const std::streamoff start = static_cast<std::streamoff>(kProductCodeSignature.size());
  // A file of 31 to 33 bytes has its "trailer" inside the signature, which
  // holds no zero byte, so it is reported as corrupted below.
  in.seekg(size - 3);
  char trailer[3];
  if (!in.read(trailer, 3)) {
    result.status = ProductLoadStatus::TrailerError;
    return result;
  }
  if (trailer[0] != 0 || trailer[1] != 0 || trailer[2] != 0) {
    result.status = ProductLoadStatus::Corrupted;
    return result;
  }

  if (size - 3 < start) {
    result.status = ProductLoadStatus::Corrupted;
    return result;
  }

  // The records: small enough to read whole, then walk with bounds checks.
  const auto recordsSize = static_cast<std::size_t>(size - 3 - start);
  std::string records(recordsSize, '\0');
  in.seekg(start);
  if (!in.read(records.data(), static_cast<std::streamsize>(recordsSize))) {
    result.status = ProductLoadStatus::TrailerError;
    return result;
  }
  std::size_t pos = 0;
  while (recordsSize - pos >= 3) {
    TProductItem item;
    item.codeHi = static_cast<std::uint8_t>(records[pos]);
    item.codeLo = static_cast<std::uint8_t>(records[pos + 1]);
    const std::size_t n = static_cast<std::uint8_t>(records[pos + 2]);
    pos += 3;
    if (n > recordsSize - pos) break;  // a record running into the trailer ends the list
    item.name.assign(records, pos, std::min(n, kProductNameMax));
    pos += n;
    result.items.push_back(std::move(item));
  }
  result.status = ProductLoadStatus::Loaded;
  return result;
}

std::string ProductLoadMessage(ProductLoadStatus status) {
  const std::string name(kProductCodeFileName);
  switch (status) {
    case ProductLoadStatus::ReadError:
      return "Error reading " + name;
    case ProductLoadStatus::Invalid:
      return "File " + name + " is invalid";
    case ProductLoadStatus::TrailerError:
      return "Error occured while reading " + name;
    case ProductLoadStatus::Corrupted:
      return "File " + name + " corrupted";
    case ProductLoadStatus::Loaded:
    case ProductLoadStatus::NotFound:
      break;
  }
  return {};
}

std::string ProductName(const ProductList* db, std::uint8_t codeHi, std::uint8_t codeLo,
                        std::uint8_t revMajor, std::uint8_t revMinor, int& lastIndex) {
  if (db == nullptr) return "Unknown";
  for (std::size_t i = 0; i < db->size(); ++i) {
    const TProductItem& item = (*db)[i];
    if (item.codeLo != codeLo || item.codeHi != codeHi) continue;
    lastIndex = static_cast<int>(i);
    std::string name = item.name;
    if (revMajor != 0 || revMinor != 0)
      name += " " + std::to_string(revMajor) + "." + std::to_string(revMinor);
    return name;
  }
  return "Unknown";
}

}  // namespace editor
