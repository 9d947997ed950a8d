// What the two game-service event loggers share: one logging callback per event of their manager,
// added to its event while the logger is enabled and removed again when it is disabled, and the
// entries each kind of event argument writes ("<manager>: <event>", then the text or the number,
// or one entry per record of a list).
using System;
using System.Collections.Generic;
using System.Globalization;
using OrvikEngine;

public abstract class GameServiceEventLogger : MonoBehaviour
{
    // One event's callback with the ways to add it to the event and to remove it again.
    protected struct Subscription
    {
        readonly Action m_Add;
        readonly Action m_Remove;

        public Subscription(Action add, Action remove)
        {
            m_Add = add;
            m_Remove = remove;
        }

        public void Add() { m_Add(); }
        public void Remove() { m_Remove(); }
    }

    // Made on the first enabling: removing needs the very callbacks that were added.
    Subscription[] m_Subscriptions;

    // The manager's name that opens each entry.
    protected abstract string ManagerName { get; }
    // One subscription for every event of the manager.
    protected abstract Subscription[] Subscriptions();

    void OnEnable()
    {
        if (m_Subscriptions == null)
            m_Subscriptions = Subscriptions();
        foreach (Subscription subscription in m_Subscriptions)
            subscription.Add();
    }

    void OnDisable()
    {
        if (m_Subscriptions == null)
            return;
        foreach (Subscription subscription in m_Subscriptions)
            subscription.Remove();
    }

    static Subscription Hook<T>(Action<T> callback, Action<Action<T>> add, Action<Action<T>> remove)
    {
        return new Subscription(() => add(callback), () => remove(callback));
    }

    string Entry(string eventName)
    {
        return ManagerName + ": " + eventName;
    }

    // An event without an argument: its name.
    protected Subscription Plain(string eventName, Action<Action> add, Action<Action> remove)
    {
        string entry = Entry(eventName);
        Action callback = () => Debug.ReportMessage(entry);
        return new Subscription(() => add(callback), () => remove(callback));
    }

    // An event with a text: its name and the text.
    protected Subscription Text(string eventName, Action<Action<string>> add, Action<Action<string>> remove)
    {
        string entry = Entry(eventName) + " ";
        return Hook<string>(text => Debug.ReportMessage(entry + text), add, remove);
    }

    // An event with a whole number: its name and the number in decimal.
    protected Subscription Count(string eventName, Action<Action<int>> add, Action<Action<int>> remove)
    {
        string entry = Entry(eventName) + " ";
        return Hook<int>(count => Debug.ReportMessage(entry + count.ToString(CultureInfo.InvariantCulture)), add,
                         remove);
    }

    // An event with a list: a heading with its name, then each record's text in the list's order.
    protected Subscription Records<T>(string eventName, Action<Action<List<T>>> add, Action<Action<List<T>>> remove)
    {
        string heading = Entry(eventName);
        return Hook<List<T>>(records =>
        {
            Debug.ReportMessage(heading);
            ReportEach(records);
        }, add, remove);
    }

    // An event with a list, without a heading.
    protected static Subscription Listing<T>(Action<Action<List<T>>> add, Action<Action<List<T>>> remove)
    {
        return Hook<List<T>>(ReportEach, add, remove);
    }

    static void ReportEach<T>(List<T> records)
    {
        foreach (T record in records)
            Debug.ReportMessage(record.ToString());
    }
}
