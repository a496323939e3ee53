#pragma once

// An unbounded, thread-safe pool of reusable objects. Subclasses say how to make an instance
// and how to bring it back to its initial state.

#include <deque>
#include <memory>
#include <mutex>
#include <utility>

#include "engine/helpers/ThrowHelper.h"

namespace Zarodor::Helpers {

template <class T>
class ObjectCache {
 public:
  // Returns a rented instance to its cache when it goes out of scope.
  class Rental {
   public:
    Rental(ObjectCache& cache, std::unique_ptr<T> instance) noexcept
        : cache_(&cache), instance_(std::move(instance)) {}
    Rental(Rental&& other) noexcept : cache_(other.cache_), instance_(std::move(other.instance_)) {}
    Rental(const Rental&) = delete;
    Rental& operator=(const Rental&) = delete;
    Rental& operator=(Rental&&) = delete;
    // A Reset that throws in this destructor drops the instance instead of pooling it.
    ~Rental() {
      if (instance_ == nullptr) return;
      try {
        cache_->Release(std::move(instance_));
      } catch (...) {
      }
    }

    T& operator*() const noexcept { return *instance_; }
    T* operator->() const noexcept { return instance_.get(); }
    T* Get() const noexcept { return instance_.get(); }

   private:
    ObjectCache* cache_;
    std::unique_ptr<T> instance_;
  };

  ObjectCache() = default;
  ObjectCache(const ObjectCache&) = delete;
  ObjectCache& operator=(const ObjectCache&) = delete;
  virtual ~ObjectCache() = default;

  // The oldest pooled instance, or a new one when the pool is empty.
  std::unique_ptr<T> Get() {
    {
      std::lock_guard<std::mutex> guard(mutex_);
      if (!pool_.empty()) {
        std::unique_ptr<T> instance = std::move(pool_.front());
        pool_.pop_front();
        return instance;
      }
    }
    return NewInstance();
  }

  // Get, wrapped so that the instance is released when the rental ends.
  Rental Rent() { return Rental(*this, Get()); }

  // Resets the instance and pools it. A null instance raises ArgumentNullException
  // ("instance"); a Reset that throws leaves the instance out of the pool.
  void Release(std::unique_ptr<T> instance) {
    if (instance == nullptr) ThrowHelper::ArgumentNullException("instance");
    Reset(*instance);
    std::lock_guard<std::mutex> guard(mutex_);
    pool_.push_back(std::move(instance));
  }

 protected:
  virtual std::unique_ptr<T> NewInstance() = 0;
  virtual void Reset(T& instance) = 0;

 private:
  std::mutex mutex_;
  std::deque<std::unique_ptr<T>> pool_;
};

}  // namespace Zarodor::Helpers
