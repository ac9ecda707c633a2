def study_pages(table, numbers):
    return {}
