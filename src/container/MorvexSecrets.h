#pragma once
// Keys, pads and other derived secrets held in byte arrays are wiped when the scope that
// owns them ends, on success and on failure alike.

#include <initializer_list>
#include <vector>

#include "dec/core/DECTypes.h"
#include "dec/core/DECUtil.h"

class TWipeGuard {
 public:
  TWipeGuard(std::initializer_list<TBytes*> secrets) : secrets_(secrets) {}
  ~TWipeGuard() {
    for (TBytes* secret : secrets_) WipeBytes(*secret);
  }
  TWipeGuard(const TWipeGuard&) = delete;
  TWipeGuard& operator=(const TWipeGuard&) = delete;

 private:
  std::vector<TBytes*> secrets_;
};
