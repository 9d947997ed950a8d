// A discipline's results component as every kind starts it: the scene's flow drives the records
// machinery of RecordsManager through its state changes, and the discipline's performance model
// is kept. A kind supplies the points, tiers and texts; a discipline its model and key texts.
// Main thread only.
public abstract class DisciplineScoring<TModel> : RecordsManager where TModel : ResultHistory
{
    // The discipline's performance model, made on first use.
    protected abstract TModel Model();

    public override void Start()
    {
        GameFlow = SceneLocator.FindGameFlow();
        if (GameFlow != null)
            GameFlow.GameStateChanged += EvaluateResults;
        PerformanceModel = Model();
        base.Start();
    }

    // The flow may outlive this component: it must not call into a destroyed one.
    public void OnDestroy()
    {
        if (GameFlow != null)
            GameFlow.GameStateChanged -= EvaluateResults;
    }
}
