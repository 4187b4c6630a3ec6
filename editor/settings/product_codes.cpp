#include "product_codes.h"

#include <algorithm>
#include <new>
#include <vector>

#include "settings/regular_file.h"

namespace editor {

ProductLoadResult LoadProductCodes(const std::string& path) {
  ProductLoadResult result;
  std::vector<std::uint8_t> bytes;
  switch (ReadRegularFile(path, bytes)) {
    case FileReadStatus::Ok:
      break;
    case FileReadStatus::CannotOpen:
      return result;  // NotFound
    case FileReadStatus::ReadFailed:
    case FileReadStatus::NoMemory:
      result.status = ProductLoadStatus::ReadError;
      return result;
  }
  const std::size_t size = bytes.size();
  const std::size_t start = kProductCodeSignature.size();
  if (size < start) {
    result.status = ProductLoadStatus::ReadError;
    return result;
  }
  if (!std::equal(kProductCodeSignature.begin(), kProductCodeSignature.end(), bytes.begin())) {
    result.status = ProductLoadStatus::Invalid;
    return result;
  }
  // A file of 31 to 33 bytes has its "trailer" inside the signature, which
  // holds no zero byte, so it is reported as corrupted below.
  if (bytes[size - 3] != 0 || bytes[size - 2] != 0 || bytes[size - 1] != 0 || size - 3 < start) {
    result.status = ProductLoadStatus::Corrupted;
    return result;
  }

  // The records, walked with bounds checks. A database too big for the
  // memory there is (millions of records) is an error to read it, not the
  // end of the program.
  const std::size_t end = size - 3;
  std::size_t pos = start;
  try {
    while (end - pos >= 3) {
      TProductItem item;
      item.codeHi = bytes[pos];
      item.codeLo = bytes[pos + 1];
      const std::size_t n = bytes[pos + 2];
      pos += 3;
      if (n > end - pos) break;  // a record running into the trailer ends the list
      const auto name = bytes.begin() + static_cast<std::ptrdiff_t>(pos);
      item.name.assign(name, name + static_cast<std::ptrdiff_t>(std::min(n, kProductNameMax)));
      pos += n;
      result.items.push_back(std::move(item));
    }
  } catch (const std::bad_alloc&) {
    ProductList().swap(result.items);
    result.status = ProductLoadStatus::ReadError;
    return result;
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
