// The user's event handlers: the ids the host gives event rows, the handler
// functions GetEventInstance hands out (one per registered event, so that a
// call tells which event it is even when two events share a signature), and
// the record of every event call.
#include "host_state.h"

#include <string.h>

#include <utility>

// Event ids are spread out so that a row number or a slot passed as an id
// is not mistaken for one.
static const int kFirstEventId = 1000, kEventIdStep = 7;
static int EventId(int slot) { return kFirstEventId + kEventIdStep * slot; }

static std::string DeclarationName(const char *declaration)
{
    std::string s = declaration ? declaration : "";
    size_t paren = s.find('(');
    return paren == std::string::npos ? s : s.substr(0, paren);
}

template <int N>
static bool PLUGIN_CALL BoolXYHandler(HostInstance instance, int x, int y)
{
    bool result = false;
    Host().DeliverEvent(N, instance, x, y, true, &result);
    return result;
}

template <int N>
static void PLUGIN_CALL VoidXYHandler(HostInstance instance, int x, int y)
{
    Host().DeliverEvent(N, instance, x, y, true, nullptr);
}

template <int N>
static void PLUGIN_CALL PlainHandler(HostInstance instance)
{
    Host().DeliverEvent(N, instance, 0, 0, false, nullptr);
}

static const int kMaxEvents = 32;

template <int... N>
struct HandlerTables {
    void *boolXY[sizeof...(N)] = {reinterpret_cast<void *>(BoolXYHandler<N>)...};
    void *voidXY[sizeof...(N)] = {reinterpret_cast<void *>(VoidXYHandler<N>)...};
    void *plain[sizeof...(N)] = {reinterpret_cast<void *>(PlainHandler<N>)...};
};

template <int... N>
static HandlerTables<N...> MakeTables(std::integer_sequence<int, N...>)
{
    return HandlerTables<N...>();
}

static const auto g_handlers = MakeTables(std::make_integer_sequence<int, kMaxEvents>());

void HostState::NumberEvents(HostClass *cls)
{
    ControlDefinition *definition = cls->definition;
    for (uint32_t i = 0; i < definition->eventCount && definition->events; i++) {
        int id = EventId(eventSlots++);
        definition->events[i].eventId = id;
        eventsById[id] = std::make_pair(cls, (int)i);
    }
}

HostControl *HostState::DeliverEvent(int slot, HostInstance instance, int x, int y, bool hasXY, bool *result)
{
    HostControl *c = host.FindControl(instance);
    auto it = eventsById.find(EventId(slot));
    if (!c || it == eventsById.end()) {
        Error("event handler called for an unknown instance");
        return nullptr;
    }
    std::string name = DeclarationName(it->second.first->definition->events[it->second.second].declaration);
    host.events.push_back(HostEventCall{c, name, x, y, hasXY});
    if (result) {
        auto h = handlers.find(std::make_pair(c, name));
        if (h == handlers.end())
            h = handlers.find(std::make_pair((HostControl *)nullptr, name));
        *result = h != handlers.end() && h->second;
    }
    return c;
}

extern "C" void *PLUGIN_CALL GetEventInstance(HostInstance instance, int eventId)
{
    Host().Count("GetEventInstance");
    HostControl *c = Host().host.FindControl(instance);
    auto it = Host().eventsById.find(eventId);
    if (!c || it == Host().eventsById.end() || it->second.first != c->cls) {
        Host().Error("GetEventInstance: unknown instance or event of another class");
        return nullptr;
    }
    const char *declaration = c->cls->definition->events[it->second.second].declaration;
    std::string name = DeclarationName(declaration);
    if (!Host().handlers.count(std::make_pair(c, name)) &&
        !Host().handlers.count(std::make_pair((HostControl *)nullptr, name)))
        return nullptr;
    int slot = (eventId - kFirstEventId) / kEventIdStep;
    if (slot >= kMaxEvents)
        return nullptr;
    std::string d = declaration;
    bool xy = d.find("X As Integer") != std::string::npos;
    bool boolean = d.find(") As Boolean") != std::string::npos;
    if (xy)
        return boolean ? g_handlers.boolXY[slot] : g_handlers.voidXY[slot];
    return g_handlers.plain[slot];
}


void StandInHost::HandleEvent(HostControl *c, const char *event, bool result)
{
    state_->handlers[std::make_pair(c, std::string(event))] = result;
}
