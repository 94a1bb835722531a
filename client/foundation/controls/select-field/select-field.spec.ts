import { Component, signal } from '@angular/core';
import { TestBed } from '@angular/core/testing';
import { SelectField } from './select-field';

@Component({
  imports: [SelectField],
  template: `<app-select-field label="Category" name="category" [options]="options" [(value)]="chosen" />`,
})
class Form {
  readonly options = [
    { value: 'art', label: 'Art' },
    { value: 'tech', label: 'Technology' },
  ];
  readonly chosen = signal('tech');
}

describe('SelectField', () => {
  it('is named by its label, shows the bound choice and hands back a new one', async () => {
    const fixture = TestBed.createComponent(Form);
    await fixture.whenStable();
    const element = fixture.nativeElement as HTMLElement;
    const select = element.querySelector('select')!;
    expect(element.querySelector('label')!.htmlFor).toBe(select.id);
    expect(select.value).toBe('tech');
    select.value = 'art';
    select.dispatchEvent(new Event('change'));
    expect(fixture.componentInstance.chosen()).toBe('art');
  });
});
