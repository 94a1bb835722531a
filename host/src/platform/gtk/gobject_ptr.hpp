#pragma once

#include <gio/gio.h>
#include <glib-object.h>

#include <memory>

namespace cloverhub::gtk {

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};

/// Owns one reference to a GObject.
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};

/// Owns a GError.
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

/// Receives a GError** out-parameter into a GErrorPtr, which owns it once the call's full
/// expression ends: `bus.reset(g_bus_get_sync(type, nullptr, out_error(error)));`.
class GErrorOut {
public:
    explicit GErrorOut(GErrorPtr& owner) : owner_(owner) {}
    ~GErrorOut() {
        if (raw_) owner_.reset(raw_);
    }
    GErrorOut(const GErrorOut&) = delete;
    GErrorOut& operator=(const GErrorOut&) = delete;
    operator GError**() { return &raw_; }

private:
    GErrorPtr& owner_;
    GError* raw_ = nullptr;
};

inline GErrorOut out_error(GErrorPtr& owner) { return GErrorOut(owner); }

struct GBytesUnref {
    void operator()(GBytes* bytes) const { g_bytes_unref(bytes); }
};

/// Owns one reference to a GBytes.
using GBytesPtr = std::unique_ptr<GBytes, GBytesUnref>;

struct GVariantUnref {
    void operator()(GVariant* value) const { g_variant_unref(value); }
};

/// Owns one reference to a GVariant (a call's reply, for instance).
using GVariantPtr = std::unique_ptr<GVariant, GVariantUnref>;

struct GVariantIterFree {
    void operator()(GVariantIter* iter) const { g_variant_iter_free(iter); }
};

/// Owns an iterator g_variant_get made.
using GVariantIterPtr = std::unique_ptr<GVariantIter, GVariantIterFree>;

struct GDBusNodeInfoUnref {
    void operator()(GDBusNodeInfo* info) const { g_dbus_node_info_unref(info); }
};

/// Owns one reference to a parsed D-Bus interface description.
using GDBusNodeInfoPtr = std::unique_ptr<GDBusNodeInfo, GDBusNodeInfoUnref>;

struct GFree {
    void operator()(gpointer memory) const { g_free(memory); }
};

/// Owns memory GLib allocated: a string, or an array whose elements it does not own.
template <typename T = gchar>
using GMallocPtr = std::unique_ptr<T, GFree>;

}  // namespace cloverhub::gtk
