import { WebElementCondition, error } from 'selenium-webdriver';
import type { By, WebDriver, WebElement } from 'selenium-webdriver';

// WebKit's driver can find an element that the page replaces before the driver hands it back
// (the rail and the room list re-render while data arrives); that is "not there yet", not a failure.
export function located(by: By): WebElementCondition {
  return new WebElementCondition(`for an element located by ${by}`, async (driver): Promise<WebElement | null> => {
    try {
      const found = await driver.findElements(by);
      return found[0] ?? null;
    } catch (caught) {
      if (caught instanceof error.StaleElementReferenceError) return null;
      throw caught;
    }
  });
}

// Clicks the element once it is there, finding it again when the page replaced it in between.
export async function clickLocated(driver: WebDriver, by: By, timeoutMs: number): Promise<void> {
  await driver.wait(async () => {
    const element = await driver.wait(located(by), timeoutMs);
    try {
      await element.click();
      return true;
    } catch (caught) {
      if (caught instanceof error.StaleElementReferenceError) return false;
      throw caught;
    }
  }, timeoutMs);
}
