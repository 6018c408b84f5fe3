#pragma once
// Owning pointers for GLib and GObject handles.
#include <gdk/gdk.h>
#include <glib-object.h>

#include <memory>
#include <utility>

namespace quarnel::platform::gtk {

// Holds one reference to a GObject. `adopt` takes over a reference the caller owns (a "new"
// or "transfer full" result); `ref` adds one (a "transfer none" result).
template <class T>
class GObjectPtr {
 public:
  GObjectPtr() = default;
  static GObjectPtr adopt(T* object) { return GObjectPtr(object); }
  static GObjectPtr ref(T* object) {
    if (object != nullptr) {
      g_object_ref(object);
    }
    return GObjectPtr(object);
  }
  GObjectPtr(GObjectPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  GObjectPtr& operator=(GObjectPtr&& other) noexcept {
    if (this != &other) {
      reset();
      object_ = std::exchange(other.object_, nullptr);
    }
    return *this;
  }
  GObjectPtr(const GObjectPtr& other) : object_(other.object_) {
    if (object_ != nullptr) {
      g_object_ref(object_);
    }
  }
  GObjectPtr& operator=(const GObjectPtr& other) {
    if (this != &other) {
      *this = GObjectPtr::ref(other.object_);
    }
    return *this;
  }
  ~GObjectPtr() { reset(); }

  void reset() {
    if (auto* object = std::exchange(object_, nullptr)) {
      g_object_unref(object);
    }
  }
  T* get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  explicit GObjectPtr(T* object) : object_(object) {}
  T* object_ = nullptr;
};

// Releases a handle with `Release` (a plain free or a reference drop that is not
// g_object_unref).
template <auto Release>
struct ReleaseWith {
  template <class T>
  void operator()(T* handle) const {
    Release(handle);
  }
};

// Sole owner of a handle that `Release` frees or unreferences.
template <class T, auto Release>
using GOwnedPtr = std::unique_ptr<T, ReleaseWith<Release>>;

// A g_malloc'd string.
using GCharPtr = GOwnedPtr<gchar, g_free>;
// A NULL-terminated array of g_malloc'd strings.
using GStrvPtr = GOwnedPtr<gchar*, g_strfreev>;
using GBytesPtr = GOwnedPtr<GBytes, g_bytes_unref>;
using GdkEventPtr = GOwnedPtr<GdkEvent, gdk_event_free>;

// Holds a GError.
class GErrorPtr {
 public:
  GErrorPtr() = default;
  GErrorPtr(const GErrorPtr&) = delete;
  GErrorPtr& operator=(const GErrorPtr&) = delete;
  ~GErrorPtr() {
    if (error_ != nullptr) {
      g_error_free(error_);
    }
  }
  GError** out() { return &error_; }
  GError* get() const { return error_; }
  const char* message() const { return error_ != nullptr ? error_->message : "unknown error"; }
  explicit operator bool() const { return error_ != nullptr; }

 private:
  GError* error_ = nullptr;
};

}  // namespace quarnel::platform::gtk
