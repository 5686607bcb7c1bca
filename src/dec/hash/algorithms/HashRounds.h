#pragma once
// IDECHashRounds: the hash classes with a selectable number of passes (HAVAL, Tiger,
// Snefru). Each family has its own rule for values outside its range; none raises.

#include <cstdint>

class IDECHashRounds {
 public:
  virtual std::uint32_t Rounds() const = 0;
  virtual void SetRounds(std::uint32_t value) = 0;
  virtual std::uint32_t GetMinRounds() const = 0;
  virtual std::uint32_t GetMaxRounds() const = 0;

 protected:
  ~IDECHashRounds() = default;
};
