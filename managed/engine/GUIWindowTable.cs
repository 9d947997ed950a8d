// The in-game windows of one owner, by window ID. `current` is the table the window code works
// on; the game's own table sits in GUI, other owners' tables here. Main thread only.
using System.Collections;

namespace OrvikEngine
{
    public sealed class GUIWindowTable
    {
        // Window ID (boxed int) -> GUIWindowRecord.
        public Hashtable windows = new Hashtable();

        public static GUIWindowTable current = new GUIWindowTable();
        // Owner key (boxed int, never 0) -> GUIWindowTable; made on first use, kept for the run.
        public static Hashtable ownerTables;

        const string kUnknownWindow = "No in-game window with the ID ";

        // The window of that ID, or null after an error.
        public GUIWindowRecord Find(int id)
        {
            GUIWindowRecord record = windows[id] as GUIWindowRecord;
            if (record == null)
                Debug.ReportError(kUnknownWindow + id);
            return record;
        }

        internal static GUIWindowTable ForOwner(int ownerKey)
        {
            if (ownerTables == null)
                ownerTables = new Hashtable();
            GUIWindowTable table = ownerTables[ownerKey] as GUIWindowTable;
            if (table == null)
            {
                table = new GUIWindowTable();
                ownerTables[ownerKey] = table;
            }
            return table;
        }
    }
}
