/*
 * Gets a city-level location over D-Bus without stalling a frame, and can check beforehand whether
 * a service is there to ask. The check, ServiceAnswers(), blocks in short, bounded steps on a
 * private GLib context. The running service uses the default context instead: Start() begins the
 * client creation, and each Status() or Poll() dispatches waiting replies, then lets
 * Session::Update() move the status on to Running or Failed. LastReading() returns what the last
 * update stored. In both halves, a callback that arrives after its waiter has left finds an
 * abandoned flag and frees the shared heap object itself.
 */
#include "engine/services/location/geoclue_location_service.hpp"

#include <geoclue.h>
#include <gio/gio.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/log/log.hpp"

namespace Velmora::Engine {
namespace {

constexpr const char* kGeoClueBusName = "org.freedesktop.GeoClue2";
constexpr const char* kDefaultSystemBusSocket = "/var/run/dbus/system_bus_socket";
// Enough for a burst of replies; a frame never waits on the bus.
constexpr int kMaxDispatchesPerPoll = 64;

using Clock = std::chrono::steady_clock;

// A non-empty address is enough; otherwise the default socket must exist, so a machine without a
// system bus is ruled out before any connection attempt.
bool SystemBusConfigured() {
    if (const char* address = std::getenv("DBUS_SYSTEM_BUS_ADDRESS"); address && *address) {
        return true;
    }
    std::error_code error;
    return std::filesystem::is_socket(kDefaultSystemBusSocket, error);
}

// A probe's asynchronous step, run on a private context so the default one (and whatever
// waits on it) is left alone. Heap-held: a step that outlives its deadline frees itself.
struct ProbeStep {
    GAsyncResult* result = nullptr;
    bool done = false;
    bool abandoned = false;
};

void OnProbeStepDone(GObject*, GAsyncResult* result, gpointer data) {
    auto* step = static_cast<ProbeStep*>(data);
    // The waiter has returned, so nobody will collect this result; the callback is the last user
    // of the step.
    if (step->abandoned) {
        delete step;
        return;
    }
    // The result is only lent for the duration of the callback; the extra reference keeps it alive
    // for the matching finish call.
    step->result = G_ASYNC_RESULT(g_object_ref(result));
    step->done = true;
}

gboolean MarkExpired(gpointer expired) {
    *static_cast<bool*>(expired) = true;
    return G_SOURCE_REMOVE;
}

// Runs one step on `context` until it completes or the probe time-out passes; the result
// (or null) is handed to the caller, who unrefs it.
template <typename Begin>
GAsyncResult* AwaitProbeStep(GMainContext* context, Begin begin) {
    auto* step = new ProbeStep;
    GCancellable* cancellable = g_cancellable_new();
    begin(cancellable, &OnProbeStepDone, step);
    bool expired = false;
    // Each iteration of the loop below may block, so without this timer a silent bus would hold it
    // forever. At 0.5 s the delay is 500 ms.
    GSource* timer = g_timeout_source_new(
        static_cast<guint>(GeoClueLocationService::kProbeTimeoutSeconds * 1000.0));
    g_source_set_callback(timer, &MarkExpired, &expired, nullptr);
    g_source_attach(timer, context);
    while (!step->done && !expired) g_main_context_iteration(context, TRUE);
    // The timer points at `expired` on this stack frame, so it has to be gone before the function
    // returns.
    g_source_destroy(timer);
    g_source_unref(timer);
    // Read before the step is deleted. If the reply and the timer land in the same iteration,
    // `done` wins and the result is kept.
    GAsyncResult* result = step->result;
    if (step->done) {
        delete step;
    } else {
        // From here the step belongs to its callback. Cancelling makes the call end early, but the
        // callback only runs when a later probe iterates this context.
        step->abandoned = true;
        g_cancellable_cancel(cancellable);
    }
    g_object_unref(cancellable);
    return result;
}

// One org.freedesktop.DBus question, never auto-starting anything to answer it.
GVariant* AskBus(GMainContext* context, GDBusConnection* bus, const char* method,
                 GVariant* parameters, const GVariantType* replyType) {
    GAsyncResult* result = AwaitProbeStep(
        context, [&](GCancellable* cancellable, GAsyncReadyCallback callback, gpointer data) {
            g_dbus_connection_call(
                bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                method, parameters, replyType, G_DBUS_CALL_FLAGS_NO_AUTO_START,
                static_cast<int>(GeoClueLocationService::kProbeTimeoutSeconds * 1000.0),
                cancellable, callback, data);
        });
    if (!result) return nullptr;
    GError* error = nullptr;
    // Gives null whenever it sets an error, so callers see a failed call and a time-out alike.
    GVariant* reply = g_dbus_connection_call_finish(bus, result, &error);
    g_object_unref(result);
    if (error) g_error_free(error);
    return reply;
}

bool NameIsOwned(GMainContext* context, GDBusConnection* bus) {
    // The call takes over the floating parameters, so only the reply needs freeing here.
    GVariant* reply = AskBus(context, bus, "NameHasOwner", g_variant_new("(s)", kGeoClueBusName),
                             G_VARIANT_TYPE("(b)"));
    if (!reply) return false;
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned;
}

// GeoClue is usually started by the bus on first use, so an idle one counts too.
bool NameIsActivatable(GMainContext* context, GDBusConnection* bus) {
    GVariant* reply = AskBus(context, bus, "ListActivatableNames", nullptr, G_VARIANT_TYPE("(as)"));
    if (!reply) return false;
    bool found = false;
    GVariantIter* names = nullptr;
    const char* name = nullptr;
    g_variant_get(reply, "(as)", &names);
    // "&s" borrows each name from the reply instead of copying it: names are not freed, and the
    // reply must stay alive until the loop ends.
    while (!found && g_variant_iter_next(names, "&s", &name)) {
        found = std::string_view(name) == kGeoClueBusName;
    }
    g_variant_iter_free(names);
    g_variant_unref(reply);
    return found;
}

// Dispatches what has arrived for the client, never waiting for more.
void PumpDefaultContext() {
    // Ends at the first iteration that dispatches nothing, or after 64, leaving the rest for the
    // next poll.
    for (int i = 0; i < kMaxDispatchesPerPoll && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
}

// Probes run here, never on the default context; a step left behind finishes on a later probe.
GMainContext* ProbeContext() {
    // Never freed, because the callback of a timed-out step stays bound to this context.
    static GMainContext* context = g_main_context_new();
    return context;
}

}  // namespace

// One start: the pending client creation, then the client itself.
struct GeoClueLocationService::Session {
    // Shared with the creation callback; outlives the session when the callback is late.
    struct Creation {
        GCancellable* cancellable = g_cancellable_new();
        GClueSimple* client = nullptr;
        std::string error;
        bool done = false;
        bool abandoned = false;
        // Drops a client that nobody took over; Update() clears the pointer when it moves the
        // reference to the session.
        ~Creation() {
            if (client) g_object_unref(client);
            g_object_unref(cancellable);
        }
    };

    LocationServiceStatus status = LocationServiceStatus::Stopped;
    Creation* creation = nullptr;
    GClueSimple* client = nullptr;
    LocationReading reading;
    Clock::time_point startedAt;

    ~Session() { Release(); }

    static void OnCreated(GObject*, GAsyncResult* result, gpointer data) {
        auto* creation = static_cast<Creation*>(data);
        GError* error = nullptr;
        creation->client = gclue_simple_new_finish(result, &error);
        if (error) {
            creation->error = error->message;
            g_error_free(error);
        }
        creation->done = true;
        // The session let go while the call was pending, so a client that still arrived is
        // released by the destructor.
        if (creation->abandoned) delete creation;
    }

    void Begin() {
        creation = new Creation;
        // The callback is dispatched on the default context, so creation can only complete once a
        // later Status() or Poll() pumps it.
        gclue_simple_new(kDesktopId, GCLUE_ACCURACY_LEVEL_CITY, creation->cancellable, &OnCreated,
                         creation);
        startedAt = Clock::now();
        status = LocationServiceStatus::Initializing;
    }

    void Release() {
        // A finished creation has had its callback and can be deleted. A pending one is still held
        // by the call, so it is marked and left for OnCreated() to free.
        if (creation && creation->done) {
            delete creation;
        } else if (creation) {
            creation->abandoned = true;
            g_cancellable_cancel(creation->cancellable);
        }
        creation = nullptr;
        if (client) {
            g_object_unref(client);
            client = nullptr;
        }
    }

    void Fail(const std::string& why) {
        Log::Warning("GeoClue: no location: " + why);
        Release();
        status = LocationServiceStatus::Failed;
    }

    // Running once the client holds a location; it keeps it current as updates arrive.
    bool ReadLocation() {
        // The client keeps ownership of the location, so there is no reference to drop.
        GClueLocation* location = client ? gclue_simple_get_location(client) : nullptr;
        if (!location) return false;
        reading = {gclue_location_get_latitude(location), gclue_location_get_longitude(location)};
        return true;
    }

    void Update() {
        if (creation && creation->done) {
            if (!creation->client) {
                // The conditional builds a new string, so the reason stays valid while Fail()
                // deletes the creation that held the error.
                Fail(creation->error.empty() ? "the service refused" : creation->error);
                return;
            }
            client = creation->client;
            // Moves the reference; otherwise the delete below would drop the client the session
            // has just taken.
            creation->client = nullptr;
            delete creation;
            creation = nullptr;
        }
        // One clock covers both the creation and the first location: with the 10 s limit, a client
        // created after 4 s has 6 s left to report a position. A location that is ready at the
        // check wins even when the limit has passed.
        if (status == LocationServiceStatus::Initializing) {
            if (ReadLocation()) {
                status = LocationServiceStatus::Running;
            } else if (Clock::now() - startedAt >
                       std::chrono::duration<double>(kStartLimitSeconds)) {
                Fail("no answer in time");
            }
        } else if (status == LocationServiceStatus::Running) {
            // When no location is available, the previous reading and the Running status both
            // stay.
            ReadLocation();
        }
    }
};

// The session exists for the whole life of the service, so the methods use it without a null
// check.
GeoClueLocationService::GeoClueLocationService() : session_(std::make_unique<Session>()) {}

// Defined here because unique_ptr needs the complete Session type to destroy it.
GeoClueLocationService::~GeoClueLocationService() = default;

bool GeoClueLocationService::ServiceAnswers() {
    if (!SystemBusConfigured()) return false;
    GMainContext* context = ProbeContext();
    // GLib's asynchronous calls report to the context that is thread-default when they start. The
    // pop at the end must match, or later calls on this thread would report here too.
    g_main_context_push_thread_default(context);
    GAsyncResult* connected = AwaitProbeStep(
        context, [](GCancellable* cancellable, GAsyncReadyCallback callback, gpointer data) {
            g_bus_get(G_BUS_TYPE_SYSTEM, cancellable, callback, data);
        });
    bool answers = false;
    if (connected) {
        GError* error = nullptr;
        GDBusConnection* bus = g_bus_get_finish(connected, &error);
        g_object_unref(connected);
        if (error) g_error_free(error);
        if (bus) {
            // The second question is put only when the first says no, so the longest wait is three
            // steps: 3 x 0.5 s = 1.5 s.
            answers = NameIsOwned(context, bus) || NameIsActivatable(context, bus);
            g_object_unref(bus);
        }
    }
    g_main_context_pop_thread_default(context);
    return answers;
}

void GeoClueLocationService::Start() {
    // A second Begin() would overwrite the pointer to a pending creation. In Stopped and Failed
    // everything has been released, so a new start is allowed.
    if (session_->status == LocationServiceStatus::Initializing ||
        session_->status == LocationServiceStatus::Running) {
        return;
    }
    session_->Begin();
}

// Works in any state, even halfway through a creation. The last reading is kept, which is why
// callers go by the status.
void GeoClueLocationService::Stop() {
    session_->Release();
    session_->status = LocationServiceStatus::Stopped;
}

LocationServiceStatus GeoClueLocationService::Status() const {
    // Replies are taken in before the state is updated, so one that has just arrived already shows
    // in the status returned.
    PumpDefaultContext();
    session_->Update();
    return session_->status;
}

LocationReading GeoClueLocationService::LastReading() const {
    return session_->reading;
}

void GeoClueLocationService::Poll() {
    PumpDefaultContext();
    session_->Update();
}

}  // namespace Velmora::Engine
