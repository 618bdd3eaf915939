/*
 * Turns asynchronous libsecret and GIO calls into blocking ones by running a private GLib context
 * until the answer or a deadline arrives. Each store operation hands RunWithTimeout a start step,
 * which launches the call, and a finish step, which reads its result into the caller's locals.
 * OnCallDone links the two by parking the result in a PendingCall. Attributes builds the search
 * key for an item, and saving clears by token key before it stores.
 */
#include "engine/services/secure_store/secret_service_key_store.hpp"

#include <libsecret/secret.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/log/log.hpp"

namespace Velmora::Engine {
namespace {

// These names are stored with each item and matched on lookup, so renaming one would leave items
// already saved unfindable.
constexpr const char* kAliasAttribute = "alias";
constexpr const char* kTokenAttribute = "token";
constexpr const char* kSecretsBusName = "org.freedesktop.secrets";

const SecretSchema* Schema() {
    // Built once and kept for the life of the process. With SECRET_SCHEMA_NONE the schema name
    // takes part in matching, so items of other programs with the same attributes are not found.
    // The closing nullptr ends the variadic attribute list.
    static SecretSchema* schema = secret_schema_new(
        SecretServiceKeyStore::kSchemaName, SECRET_SCHEMA_NONE, kAliasAttribute,
        SECRET_SCHEMA_ATTRIBUTE_STRING, kTokenAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING, nullptr);
    return schema;
}

// Every call runs on this context, never the default one: the service proxies libsecret keeps
// are bound to the context they were made on, so it must live as long as the process.
GMainContext* CallContext() {
    static GMainContext* context = g_main_context_new();
    return context;
}

// One asynchronous call and its result. Heap-held: when a call outlives its hard deadline the
// waiter leaves, and the late callback frees it.
struct PendingCall {
    GAsyncResult* result = nullptr;
    bool done = false;
    // Decides who frees the struct: the waiter when done was set in time, OnCallDone when this was
    // set first.
    bool abandoned = false;
};

void OnCallDone(GObject*, GAsyncResult* result, gpointer data) {
    auto* call = static_cast<PendingCall*>(data);
    if (call->abandoned) {
        delete call;
        return;
    }
    // The callback only borrows the result, so a reference is taken to keep it until
    // RunWithTimeout has run the finish step.
    call->result = G_ASYNC_RESULT(g_object_ref(result));
    call->done = true;
}

// Cancelling does not end the wait by itself: the operation completes with a cancelled error,
// which still arrives through OnCallDone.
gboolean CancelCall(gpointer cancellable) {
    g_cancellable_cancel(G_CANCELLABLE(cancellable));
    return G_SOURCE_REMOVE;
}

gboolean GiveUp(gpointer expired) {
    *static_cast<bool*>(expired) = true;
    return G_SOURCE_REMOVE;
}

// The caller owns the returned source and must pass it to DropTimer. It is attached to the private
// context because that is the one RunWithTimeout iterates; on the default context it would not
// fire during the wait.
GSource* AttachTimer(double seconds, GSourceFunc callback, gpointer data) {
    GSource* timer = g_timeout_source_new(static_cast<guint>(seconds * 1000.0));
    g_source_set_callback(timer, callback, data, nullptr);
    g_source_attach(timer, CallContext());
    return timer;
}

// Destroying detaches the timer whether or not it has fired, and the unref gives back the creation
// reference. This must happen before RunWithTimeout returns, since the callbacks point at its
// cancellable and its local flag.
void DropTimer(GSource* timer) {
    g_source_destroy(timer);
    g_source_unref(timer);
}

using Start = std::function<void(GCancellable*, GAsyncReadyCallback, gpointer)>;
using Finish = std::function<void(GAsyncResult*)>;

// Starts the call and runs its context until it completes. At the time-out it is cancelled; if
// it still has not completed a moment later it is left behind. False when it did not complete.
bool RunWithTimeout(const Start& start, const Finish& finish, double seconds) {
    GMainContext* context = CallContext();
    // GIO delivers an asynchronous callback to the context that was thread-default when the call
    // started, so the push must precede start and be matched by the pop below.
    g_main_context_push_thread_default(context);
    auto* call = new PendingCall;
    GCancellable* cancellable = g_cancellable_new();
    start(cancellable, &OnCallDone, call);
    bool expired = false;
    GSource* cancelTimer = AttachTimer(seconds, &CancelCall, cancellable);
    // With a time-out of 2.0 the call is cancelled at 2000 ms and given up at 2500 ms. A call that
    // ends through cancellation in that half second counts as completed, and its finish step sees
    // the error. The timers also wake the blocking iteration below.
    GSource* giveUpTimer = AttachTimer(seconds + 0.5, &GiveUp, &expired);
    while (!call->done && !expired) g_main_context_iteration(context, TRUE);
    DropTimer(cancelTimer);
    DropTimer(giveUpTimer);
    // Copied out because the struct is deleted before the return.
    const bool done = call->done;
    if (done) {
        // Run here rather than in the callback, so the locals it captures by reference still
        // exist. An abandoned call never reaches its finish step.
        finish(call->result);
        g_object_unref(call->result);
        delete call;
    } else {
        // Ownership passes to OnCallDone, which can run when a later call iterates the same
        // context.
        call->abandoned = true;
    }
    g_object_unref(cancellable);
    g_main_context_pop_thread_default(context);
    return done;
}

// Logs and frees a call's error; true when there was none.
bool Succeeded(GError* error, const std::string& what) {
    if (!error) return true;
    Log::Warning("Secret Service: " + what + " failed: " + error->message);
    g_error_free(error);
    return false;
}

// The two attributes of one item, or only the token key (to find it under any alias).
class Attributes {
  public:
    // The table stores bare pointers into token_ and alias_, so the views are copied into members
    // that are null-terminated and live as long as the table.
    explicit Attributes(std::string_view tokenKey) : token_(tokenKey) {
        table_ = g_hash_table_new(g_str_hash, g_str_equal);
        g_hash_table_insert(table_, const_cast<char*>(kTokenAttribute), token_.data());
    }
    Attributes(std::string_view keyAlias, std::string_view tokenKey) : Attributes(tokenKey) {
        alias_ = keyAlias;
        g_hash_table_insert(table_, const_cast<char*>(kAliasAttribute), alias_.data());
    }
    ~Attributes() { g_hash_table_unref(table_); }
    // A copy would share the table, release it twice and point into the other object's strings.
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;
    GHashTable* Table() const { return table_; }

  private:
    std::string token_;
    std::string alias_;
    GHashTable* table_ = nullptr;
};

bool SessionBusConfigured() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) {
        return true;
    }
    // Without an address GLib would try to launch a bus; only the standard socket counts.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Taking an error code makes a failed lookup answer false instead of throwing. For a runtime
    // folder of /run/user/1000 the path tested is /run/user/1000/bus.
    std::error_code error;
    return runtime && *runtime &&
           std::filesystem::is_socket(std::filesystem::path(runtime) / "bus", error);
}

// Matches on the token key alone, so items under different aliases go together. Finding nothing
// counts as success, which lets Save store a new key.
bool ClearItems(std::string_view tokenKey) {
    Attributes attributes(tokenKey);
    bool ok = false;
    bool completed = RunWithTimeout(
        [&](GCancellable* cancellable, GAsyncReadyCallback callback, gpointer data) {
            secret_password_clearv(Schema(), attributes.Table(), cancellable, callback, data);
        },
        [&](GAsyncResult* result) {
            GError* error = nullptr;
            secret_password_clear_finish(result, &error);  // false without error: nothing there
            ok = Succeeded(error, "delete");
        },
        SecretServiceKeyStore::kCallTimeoutSeconds);
    if (!completed) Log::Warning("Secret Service: delete did not answer in time");
    return completed && ok;
}

}  // namespace

// Three steps, each needing the one before: connect to the bus, ask whether the service name has
// an owner, open a session. Each has its own deadline, so with a probe time-out of 1.0 and the
// half-second grace the waits can add up to 4.5 seconds.
bool SecretServiceKeyStore::ServiceAnswers() {
    if (!SessionBusConfigured()) return false;
    GDBusConnection* bus = nullptr;
    RunWithTimeout(
        [](GCancellable* cancellable, GAsyncReadyCallback callback, gpointer data) {
            g_bus_get(G_BUS_TYPE_SESSION, cancellable, callback, data);
        },
        [&](GAsyncResult* result) {
            GError* error = nullptr;
            bus = g_bus_get_finish(result, &error);
            if (error) g_error_free(error);
        },
        kProbeTimeoutSeconds);
    // Also null after a time-out, because the finish step then did not run.
    if (!bus) return false;

    // Asked of the bus, so an absent service is not started just to answer.
    bool hasOwner = false;
    RunWithTimeout(
        [bus](GCancellable* cancellable, GAsyncReadyCallback callback, gpointer data) {
            g_dbus_connection_call(
                bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                "NameHasOwner", g_variant_new("(s)", kSecretsBusName), G_VARIANT_TYPE("(b)"),
                G_DBUS_CALL_FLAGS_NO_AUTO_START, static_cast<int>(kProbeTimeoutSeconds * 1000.0),
                cancellable, callback, data);
        },
        [&](GAsyncResult* result) {
            GError* error = nullptr;
            GVariant* reply = g_dbus_connection_call_finish(bus, result, &error);
            if (reply) {
                // The "(b)" format writes a gboolean, which is int-sized, so a C++ bool cannot be
                // passed in its place.
                gboolean owned = FALSE;
                g_variant_get(reply, "(b)", &owned);
                hasOwner = owned;
                g_variant_unref(reply);
            }
            if (error) g_error_free(error);
        },
        kProbeTimeoutSeconds);
    g_object_unref(bus);
    if (!hasOwner) return false;

    bool opened = false;
    RunWithTimeout(
        [](GCancellable* cancellable, GAsyncReadyCallback callback, gpointer data) {
            secret_service_get(SECRET_SERVICE_OPEN_SESSION, cancellable, callback, data);
        },
        [&](GAsyncResult* result) {
            GError* error = nullptr;
            SecretService* service = secret_service_get_finish(result, &error);
            opened = service != nullptr;
            if (service) g_object_unref(service);
            if (error) g_error_free(error);
        },
        kProbeTimeoutSeconds);
    return opened;
}

bool SecretServiceKeyStore::Save(std::string_view keyAlias, std::string_view tokenKey,
                                 std::string_view value) {
    // One item per token key, whatever alias it had before.
    if (!ClearItems(tokenKey)) return false;
    // Both attributes are stored, so Get finds the item only under the alias given here, while
    // ClearItems finds it under any.
    Attributes attributes(keyAlias, tokenKey);
    const std::string label = "Velmora " + std::string(tokenKey);
    const std::string secret(value);
    bool ok = false;
    bool completed = RunWithTimeout(
        [&](GCancellable* cancellable, GAsyncReadyCallback callback, gpointer data) {
            secret_password_storev(Schema(), attributes.Table(), SECRET_COLLECTION_DEFAULT,
                                   label.c_str(), secret.c_str(), cancellable, callback, data);
        },
        [&](GAsyncResult* result) {
            GError* error = nullptr;
            ok = secret_password_store_finish(result, &error) && Succeeded(error, "save");
        },
        kCallTimeoutSeconds);
    if (!completed) Log::Warning("Secret Service: save did not answer in time");
    return completed && ok;
}

// An empty result means either nothing stored or a failed read; LastGetFailed tells them apart
// until the next Get.
std::optional<std::string> SecretServiceKeyStore::Get(std::string_view keyAlias,
                                                      std::string_view tokenKey) {
    Attributes attributes(keyAlias, tokenKey);
    std::optional<std::string> value;
    bool answered = false;
    bool completed = RunWithTimeout(
        [&](GCancellable* cancellable, GAsyncReadyCallback callback, gpointer data) {
            secret_password_lookupv(Schema(), attributes.Table(), cancellable, callback, data);
        },
        [&](GAsyncResult* result) {
            GError* error = nullptr;
            gchar* found = secret_password_lookup_finish(result, &error);
            answered = Succeeded(error, "read");
            // Copied first, because secret_password_free wipes and releases the buffer.
            if (answered && found) value = std::string(found);
            if (found) secret_password_free(found);
        },
        kCallTimeoutSeconds);
    if (!completed) Log::Warning("Secret Service: read did not answer in time");
    // A missing item completes without an error and leaves this false; an error, a cancelled call
    // or an abandoned one sets it.
    lastGetFailed_ = !completed || !answered;
    return value;
}

// True also when no item existed.
bool SecretServiceKeyStore::Delete(std::string_view tokenKey) {
    return ClearItems(tokenKey);
}

}  // namespace Velmora::Engine
